// SPDX-License-Identifier: MIT
// lint's reports for tools: pack errors with their rule, record and column;
// SARIF 2.1.0 and a CI workflow's annotation lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "kit/lint_report.h"
#include "kit/record_image.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

// Lints small stories written to a temporary folder and checks the reports meant for other
// programs: JSON and SARIF are parsed and read field by field, text and annotation lines are
// compared whole. A test writes its story first, then asks Report for it, often twice in different
// formats from the same path. Report hands the exit status back by reference and returns output
// and error text as one string, so stray error text after a JSON document makes the parse throw
// instead of passing unseen.
std::string Report(const std::string& path, ReportFormat format, int& status) {
  std::ostringstream out, err;
  status = LintPath(path, "", format, RuleSettings{}, out, err);
  return out.str() + err.str();
}

// The brace that never closes stands after three Japanese characters and a space, so its column is
// 5. Columns count characters: counted in UTF-8 bytes it would be 11.
TEST(LintFormats, PackErrorsCarryRuleRecordAndColumn) {
  TempDir dir;
  dir.Write("story.src", "一頁目\\P\\#2\n二頁目 {x\n");
  int status = 0;
  nlohmann::json doc =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kJson, status));
  EXPECT_EQ(status, 1);
  ASSERT_EQ(doc["findings"].size(), 1u);
  const nlohmann::json& f = doc["findings"][0];
  EXPECT_EQ(f["rule"], "source-escape");
  EXPECT_EQ(f["record"], 2);
  EXPECT_EQ(f["column"], 5);
  EXPECT_EQ(f["line"], 2);
  std::string text = Report(dir.Path("story.src"), ReportFormat::kText, status);
  EXPECT_EQ(text, dir.Path("story.src") +
                      ":2:5: error: \"{\" without its closing \"}\"; write {{ for a \"{\" "
                      "[source-escape]\n1 error, 0 warnings\n");
}

// Record 1 ends at once, so records 2, 3 and 4 are never reached. Three in a row become one
// finding whose group lists them, with record 1 as the cause.
TEST(LintFormats, GroupsAreInTheJson) {
  TempDir dir;
  dir.Write("story.src", "\\E\na\\E\nb\\E\nc\\E\n");
  int status = 0;
  nlohmann::json doc =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kJson, status));
  ASSERT_EQ(doc["findings"].size(), 1u);
  const nlohmann::json& group = doc["findings"][0]["group"];
  EXPECT_EQ(group["records"], (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(group["count"], 3);
  EXPECT_EQ(group["cause"], 1);
  // SARIF carries the group's records in the result's property bag, and they must match the JSON
  // list.
  nlohmann::json log =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kSarif, status));
  EXPECT_EQ(log["runs"][0]["results"][0]["properties"]["records"], (std::vector<int>{2, 3, 4}));
}

// A finding whose advice is one edit: JSON and SARIF both place the edit on
// the source line, counted in characters past the line's Japanese text.
TEST(LintFormats, TheOneFixIsInTheJsonAndTheSarif) {
  TempDir dir;
  dir.Write("story.src", "@start\n\\[1=CN]一頁目\\!CN<=2,\\E,\\E,\n");
  int status = 0;
  nlohmann::json doc =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kJson, status));
  // Makes a predicate for the key that holds the rule's name, since JSON calls it "rule" and SARIF
  // "ruleId".
  auto rule_is = [](const char* key) {
    return [key](const nlohmann::json& j) { return j[key] == "or-equal"; };
  };
  // Found by rule and not by position, so another finding in this story does not break the test.
  auto f_at = std::find_if(doc["findings"].begin(), doc["findings"].end(), rule_is("rule"));
  ASSERT_NE(f_at, doc["findings"].end()) << doc.dump();
  const nlohmann::json& f = *f_at;
  EXPECT_EQ(f["fix"], (nlohmann::json{{"column", 15},
                                      {"length", 3},
                                      {"text", "<3"},
                                      {"source_column", 15},
                                      {"source_end_column", 18}}));
  nlohmann::json log =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kSarif, status));
  const nlohmann::json& results = log["runs"][0]["results"];
  auto r_at = std::find_if(results.begin(), results.end(), rule_is("ruleId"));
  ASSERT_NE(r_at, results.end()) << log.dump();
  const nlohmann::json& fixes = (*r_at)["fixes"];
  ASSERT_EQ(fixes.size(), 1u) << log.dump();
  const nlohmann::json& change = fixes[0]["artifactChanges"][0];
  // The edit must name the same file as the finding's own location, or a tool would apply it
  // elsewhere.
  EXPECT_EQ(change["artifactLocation"]["uri"],
            (*r_at)["locations"][0]["physicalLocation"]["artifactLocation"]["uri"]);
  const nlohmann::json& replacement = change["replacements"][0];
  EXPECT_EQ(
      replacement["deletedRegion"],
      (nlohmann::json{{"startLine", 2}, {"startColumn", 15}, {"endLine", 2}, {"endColumn", 18}}));
  EXPECT_EQ(replacement["insertedContent"]["text"], "<3");
}

TEST(LintFormats, SarifPlacesSourceLinesAndRecords) {
  TempDir dir;
  dir.Write("story.src", "\\#2\n\\z\\E\n");
  int status = 0;
  nlohmann::json log =
      nlohmann::json::parse(Report(dir.Path("story.src"), ReportFormat::kSarif, status));
  // A warning alone leaves the status at 0.
  EXPECT_EQ(status, 0);
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_EQ(log["$schema"], "https://json.schemastore.org/sarif-2.1.0.json");
  const nlohmann::json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["rules"][0]["id"], "unknown-command");
  ASSERT_EQ(run["results"].size(), 1u);
  const nlohmann::json& result = run["results"][0];
  EXPECT_EQ(result["ruleId"], "unknown-command");
  EXPECT_EQ(result["level"], "warning");
  const nlohmann::json& where = result["locations"][0];
  EXPECT_EQ(where["physicalLocation"]["artifactLocation"]["uri"], dir.Path("story.src"));
  EXPECT_EQ(where["physicalLocation"]["region"]["startLine"], 2);
  EXPECT_EQ(where["physicalLocation"]["region"]["startColumn"], 1);
  EXPECT_EQ(where["logicalLocations"][0]["name"], "record 2");

  // A record file has records, not lines.
  dir.Write("msg.txt", JoinRecords({"\\#2", "\\z\\E"}));
  // Record 2 holds the same fault as before, but now the record number in the logical location is
  // all that places it; a region would claim a line that does not exist.
  log = nlohmann::json::parse(Report(dir.Path("msg.txt"), ReportFormat::kSarif, status));
  const nlohmann::json& packed = log["runs"][0]["results"][0]["locations"][0];
  EXPECT_FALSE(packed["physicalLocation"].contains("region"));
  EXPECT_EQ(packed["logicalLocations"][0]["name"], "record 2");
}

TEST(LintFormats, GithubAnnotationsEscapeWhatTheirSyntaxUses) {
  TempDir dir;
  // A comma separates an annotation's properties and a colon is part of its delimiters, so a
  // folder name holding both would cut the file property short if written as it is.
  std::filesystem::create_directory(dir.Path("a,b:c"));
  dir.Write("a,b:c/story.src", "\\#2\n\\z\\E\nlost 100%\\E\n");
  int status = 0;
  std::string lines = Report(dir.Path("a,b:c/story.src"), ReportFormat::kGithub, status);
  // Only the folder's own comma and colon are written escaped here, so the comparison relies on
  // the temporary folder's path holding neither. In the message after the last "::" a colon stays
  // as it is.
  std::string file = dir.Path("a%2Cb%3Ac/story.src");
  EXPECT_EQ(lines,
            "::warning file=" + file +
                ",line=2,col=1,title=unknown-command::\\z is not a command: the player shows a "
                "backslash and drops \"z\"\n"
                "::warning file=" +
                file +
                ",line=3,col=1,title=unreachable-record::record 3 is never reached from record "
                "1\n");
  // Without source lines the annotation has no line or col property, and the record and column
  // move into the message.
  dir.Write("msg.txt", JoinRecords({"\\#2", "\\z\\E"}));
  lines = Report(dir.Path("msg.txt"), ReportFormat::kGithub, status);
  EXPECT_EQ(lines, "::warning file=" + dir.Path("msg.txt") +
                       ",title=unknown-command::record 2, column 1: \\z is not a command: the "
                       "player shows a backslash and drops \"z\"\n");
}

TEST(LintFormats, FormatNames) {
  ReportFormat format = ReportFormat::kText;
  EXPECT_TRUE(ParseReportFormat("sarif", format));
  EXPECT_EQ(format, ReportFormat::kSarif);
  EXPECT_TRUE(ParseReportFormat("github", format));
  EXPECT_EQ(format, ReportFormat::kGithub);
  // An unknown name returns false and leaves the format alone, so it still holds kGithub from the
  // call before.
  EXPECT_FALSE(ParseReportFormat("xml", format));
  EXPECT_EQ(format, ReportFormat::kGithub);
}

}  // namespace
}  // namespace tsuzuri::kit
