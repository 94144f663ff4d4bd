// SPDX-License-Identifier: MIT
// Lint on a long story: one cause told once, loops of pages nobody leaves,
// what a source's comments say, and hints that name the real fix.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/lint_report.h"
#include "kit/story_input.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

// A chain of total records, record bad jumping to target instead of on.
std::string Chain(int total, int bad, const std::string& target) {
  // Each record is one line, numbered from 1. Chain(3, 2, "9") gives a page jumping to 2, a page
  // jumping to 9 and a last line that ends the story. The last record is added after the loop
  // because it has nothing to jump to. The target goes in as text, so it may lie past the end.
  std::string s;
  for (int n = 1; n < total; ++n) {
    s += "頁" + std::to_string(n) + "\\P\\#" + (n == bad ? target : std::to_string(n + 1)) + "\n";
  }
  return s + "おわり\\E\n";
}

// Offers two ways into the linter: Lint loads the story and returns the findings as data, Text
// goes through LintPath and returns the printed report. Both overwrite the same story.src, so a
// test can run many sources in turn.
class SourceLint : public ::testing::Test {
 protected:
  LintResult Lint(const std::string& source) {
    dir_.Write("story.src", source);
    std::ostringstream err;
    // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function that returns void.
    // After a failed load the lint still runs, and the failure is recorded.
    EXPECT_TRUE(LoadStoryInput(dir_.Path("story.src"), "", in_, err)) << err.str();
    return LintStoryInput(in_);
  }

  std::string Text(const std::string& source) {
    dir_.Write("story.src", source);
    std::ostringstream out, err;
    LintPath(dir_.Path("story.src"), "", false, RuleSettings{}, out, err);
    return out.str() + err.str();
  }

  TempDir dir_;
  StoryInput in_;
};

// Record 400 of 500 jumps to 4000, which cuts off records 401-500. That must give one error for
// the jump and one warning for the 100 records behind it, not 100 warnings.
TEST_F(SourceLint, OneBadJumpIsOneErrorAndOneGroupedWarning) {
  LintResult result = Lint(Chain(500, 400, "4000"));
  ASSERT_EQ(result.findings.size(), 2u);
  EXPECT_EQ(result.findings[0].rule, "jump-past-end");
  const Finding& group = result.findings[1];
  EXPECT_EQ(group.rule, "unreachable-record");
  EXPECT_EQ(group.record, 401);
  // 83 is the length of the expected text; the two must change together.
  EXPECT_EQ(group.message.substr(0, 83),
            "records 401-500 are unreachable (100), because record 400 before them does not "
            "lead");
  EXPECT_NE(group.message.find("jump to record 4000, past the last record"), std::string::npos);
  // The finding holds an index into the result's groups, checked here before the group is read.
  ASSERT_EQ(group.group, 0);
  ASSERT_EQ(result.groups.size(), 1u);
  std::vector<int> expected(100);
  std::iota(expected.begin(), expected.end(), 401);
  EXPECT_EQ(result.groups[0].records, expected);
  EXPECT_EQ(result.groups[0].cause, 400);
  EXPECT_EQ(result.errors, 1);
  EXPECT_EQ(result.warnings, 1);
}

TEST_F(SourceLint, TheTextReportOfALongStoryIsAFewLines) {
  std::string report = Text(Chain(5000, 4000, "40001"));
  // Three lines for 5000 records: the bad jump, the grouped warning for the 1,000 records after
  // record 4000, and the totals.
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 3) << report;
  EXPECT_NE(report.find("records 4001-5000 are unreachable (1,000), because record 4000"),
            std::string::npos)
      << report;
}

struct GroupCase {
  const char* name;
  std::string source;
  std::vector<std::string> starts;  // of each finding's message, in order
};

// Each source must give exactly as many findings as it has starts, and each message must begin
// with its start, so the rest of the wording can change freely.
TEST_F(SourceLint, GroupsOnlyWhatHasOneCause) {
  // Two unreachable records stay separate, three in a row are grouped. In the second case the line
  // "{}" is record 5; it gets no finding but splits the run into 2-4 and 6-8, each with its own
  // cause. A missing file is one cause however many records name it, while the same mistake typed
  // in three records needs three corrections.
  const std::vector<GroupCase> cases = {
      {"two unreachable records stay two",
       "\\E\na\\E\nb\\E\n",
       {"record 2 is never reached", "record 3 is never reached"}},
      {"runs apart are grouped apart",
       "\\E\na\\E\nb\\E\nc\\E\n{}\nd\\E\ne\\E\nf\\E\n",
       {"records 2-4 are unreachable (3), because record 1 before them does not lead on to them",
        "records 6-8 are unreachable (3), because no record reached from record 1 jumps into"}},
      {"one missing file named by many records is one finding",
       "\\/gone.bmp/\\P\\#2\n\\/gone.bmp/\\P\\#3\n\\/gone.bmp/\\P\\#4\n\\/gone.bmp/\\E\n",
       {"picture file \"gone.bmp\" does not exist"}},
      {"the same fault of three records is three faults",
       "\\[1=AB]\\#2\n\\!AB?1,a,\\#3,\n\\!AB?1,b,\\#4,\n\\!AB?1,c,\\E,\n",
       {"the text ends", "the text ends", "the text ends"}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    LintResult result = Lint(c.source);
    std::string all;
    for (const Finding& f : result.findings) all += f.message + "\n";
    // Fatal, because the loop below indexes the findings by the number of starts.
    ASSERT_EQ(result.findings.size(), c.starts.size()) << all;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(result.findings[i].message.substr(0, c.starts[i].size()), c.starts[i]) << all;
    }
  }
  // Takes the missing-file case by its position, so the order of the table matters here.
  LintResult media = Lint(cases[2].source);
  ASSERT_EQ(media.groups.size(), 1u);
  EXPECT_EQ(media.groups[0].records, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_NE(media.findings[0].message.find("(the same in 4 records: 1, 2, 3, 4)"),
            std::string::npos);
}

struct CommentCase {
  const char* name;
  std::string source;
  std::vector<std::string> rules;  // of the findings, in order
  int line = 0;                    // of the first finding, when it has its own place
};

TEST_F(SourceLint, CommentsAllowRulesAndACommandInOneIsTold) {
  // An allow reaches only the record that follows it: in the third case it covers record 1, and
  // the fault in record 2 is still reported. A misspelt rule drops nothing and adds a finding of
  // its own.
  const std::vector<CommentCase> cases = {
      {"an allow before the record drops its finding",
       "# lint-allow unknown-command\n\\z\\E\n",
       {}},
      {"two rules in one allow", "# lint-allow unknown-command, never-runs\n\\z\\E x\n", {}},
      {"an allow counts for the next record only",
       "# lint-allow unknown-command\n\\#2\n\\z\\E\n",
       {"unknown-command"}},
      {"an allow of another rule keeps the finding",
       "# lint-allow never-runs\n\\z\\E\n",
       {"unknown-command"}},
      {"an allow that names no rule",
       "# lint-allow unknown-comand\n\\z\\E\n",
       {"unknown-command", "bad-allow"}},
      {"a comment that holds a command", "\\#2\n# 二頁目\\P\\#3\n\\E\n", {"command-in-comment"}, 2},
      {"a plain comment, a backslash before no command", "# 第二章 (\\ で区切る) \\q\n\\E\n", {}},
  };
  for (const CommentCase& c : cases) {
    SCOPED_TRACE(c.name);
    LintResult result = Lint(c.source);
    std::vector<std::string> rules;
    for (const Finding& f : result.findings) rules.push_back(f.rule);
    EXPECT_EQ(rules, c.rules);
    // A line of 0 means the place is not checked. The comparison above does not stop the test, so
    // the list may still be empty here.
    if (c.line > 0 && !result.findings.empty()) {
      ASSERT_TRUE(result.findings[0].place.has_value());
      EXPECT_EQ(result.findings[0].place->line, c.line);
      // In "# 二頁目\P" the command follows five characters, so it stands at column 6. Another case
      // with a line would need its command at the same column.
      EXPECT_EQ(result.findings[0].place->column, 6);
    }
  }
}

struct HintCase {
  const char* name;
  std::string source;
  std::string rule;
  std::string says;
  std::string never_says = "";
};

TEST_F(SourceLint, HintsNameTheRealFix) {
  // Where the sides of a comparison are swapped, the operator must turn too: 3>ST becomes ST<3. In
  // a sum the variable moves to the end and the number keeps its sign, so CN-2 becomes -2+CN. In
  // the third case CN is one letter away from MN, but the advice must be about storing, not
  // spelling.
  const std::vector<HintCase> cases = {
      {"two letters swapped", "\\[1=MN]\\[MN+1=MN]\\!NM?1,\\E,\\E,\n", "unset-variable",
       "NM is read but never set anywhere, so it is always 0: did you mean MN?"},
      {"a calculation that adds without storing", "\\[CN+1]\\E\n", "stores-nothing",
       "to store into the variable, end with it: 1+CN"},
      {"its variable is told how to change, not a near name", "\\[1=MN]\\[CN+1]\\!MN?1,\\E,\\E,\n",
       "unset-variable", "to change CN, write 1+CN", "MN?"},
      {"taking away", "\\[CN-2]\\E\n", "stores-nothing", "end with it: -2+CN"},
      {"a number before the variable in a condition", "\\!3>ST,\\E,\\E,\n", "condition-stores",
       "the variable comes first in a comparison: write ST<3", "?1"},
      {"the same in a choice entry", "\\?3<ST%a,%b@(\\E)@(\\E)@\n", "entry-never-offered",
       "write ST>3"},
      {"not equal written <>", "\\[1=AB]\\!AB<>5,\\E,\\E,\n", "statement-fails",
       "\"not equal\" is ! alone: write AB!5", "two operators in a row"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    LintResult result = Lint(c.source);
    auto it = std::find_if(result.findings.begin(), result.findings.end(),
                           [&](const Finding& f) { return f.rule == c.rule; });
    ASSERT_NE(it, result.findings.end());
    EXPECT_NE(it->message.find(c.says), std::string::npos) << it->message;
    // Searching for an empty string always finds it at 0, so without this test each case that
    // forbids nothing would fail.
    if (!c.never_says.empty()) {
      EXPECT_EQ(it->message.find(c.never_says), std::string::npos) << it->message;
    }
  }
}

// Parses the text directly, without a file. The emoji is the second character, hence column 2, and
// the message must not suggest the {x..} form for it.
TEST(SourceHints, AnEmojiIsToldThatTheCodePageHasNone) {
  ParsedSource parsed = ParseSource("猫😺です\\E\n", "story.src");
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_EQ(parsed.errors[0].rule, "not-cp932");
  EXPECT_EQ(parsed.errors[0].record, 1);
  EXPECT_EQ(parsed.errors[0].column, 2);
  EXPECT_NE(parsed.errors[0].message.find("CP932 has no emoji"), std::string::npos);
  EXPECT_EQ(parsed.errors[0].message.find("{x..}"), std::string::npos);
}

}  // namespace
}  // namespace tsuzuri::kit
