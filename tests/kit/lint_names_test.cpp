// SPDX-License-Identifier: MIT
// What lint says about record names and included files, as an author reads
// it: every message names the file, line and column where the fault stands.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/lint.h"
#include "kit/lint_report.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

// Lints whole story folders and compares the complete report, so a missing, extra or reordered
// line fails as surely as a wrong one. Each case lists the files to write, the expected status and
// the expected lines; Report writes the files, runs LintPath on the folder and puts "S/" in place
// of the temporary path, which the table cannot know. An empty list of lines means an empty
// report, without even the line of totals.
struct NamesCase {
  const char* name;
  std::vector<std::pair<const char*, std::string>> files;  // story.src first
  int status;
  std::vector<std::string> lines;  // the report, with "S/" for the story folder
};

class LintNames : public ::testing::TestWithParam<NamesCase> {};

std::string Report(const testing::TempDir& dir, const NamesCase& c, int& status) {
  for (const auto& [file, text] : c.files) {
    // A case may put a chapter in a subfolder, such as part/ch2.src, which must exist before the
    // file is written.
    std::filesystem::create_directories(std::filesystem::path(dir.Path(file)).parent_path());
    dir.Write(file, text);
  }
  std::ostringstream out, err;
  status = LintPath(dir.Path(), "", false, RuleSettings{}, out, err);
  std::string report = out.str();
  const std::string root = dir.Path() + "/";
  // Every occurrence is replaced, since one message can name two files, as a duplicate name does.
  // The search goes on from the replaced spot and ends because each "S/" is shorter than the root
  // it replaces.
  for (size_t at = report.find(root); at != std::string::npos; at = report.find(root, at))
    report.replace(at, root.size(), "S/");
  // Error text is added after the replacement, with its paths unchanged, so the "S/" lines in the
  // table must all come from the normal output.
  return report + err.str();
}

TEST_P(LintNames, SaysWhatAndWhere) {
  const NamesCase& c = GetParam();
  testing::TempDir dir;
  int status = -1;
  std::string report = Report(dir, c, status);
  std::string expected;
  for (const std::string& line : c.lines) expected += line + "\n";
  EXPECT_EQ(report, expected);
  EXPECT_EQ(status, c.status);
}

const NamesCase kCases[] = {
    {"named jumps only: nothing to say", {{"story.src", "\\#{@end}\n@end\n\\E\n"}}, 0, {}},
    {"a name no jump uses is a warning on its line",
     {{"story.src", "\\#2\n@spare\n\\E\n"}},
     0,
     {"S/story.src:1:3: hint: a jump by number to record 2 in a source that names records: "
      "inserting a record moves its target; write \\#{@spare} [record 1] [numeric-jump]",
      "S/story.src:2:1: warning: no jump names record 2 by its name spare; jump to it with "
      "\\#{@spare}, or remove the name [record 2] [unused-name]",
      "0 errors, 1 warning, 1 hint"}},
    {"the first record's name needs no jump: the story starts there",
     {{"story.src", "@opening\n\\E\n"}},
     0,
     {}},
    {"a jump by number to a record without a name",
     {{"story.src", "@top\n\\[1=AB]\\!AB?1,\\#2,\\#{@top},\n\\E\n"}},
     0,
     {"S/story.src:2:17: hint: a jump by number to record 2 in a source that names records: "
      "inserting a record moves its target; give record 2 a name (a line @name before it) and "
      "jump with \\#{@name} [record 1] [numeric-jump]",
      "0 errors, 0 warnings, 1 hint"}},
    {"a source without names gets no hint for its numbers", {{"story.src", "\\#2\n\\E\n"}}, 0, {}},
    {"an unknown name is an error where it is used",
     {{"story.src", "x\\#{@ending}\n"}},
     1,
     {"S/story.src:1:4: error: no record is named ending; name one with a line @ending before "
      "it [unknown-name]",
      "1 error, 0 warnings"}},
    {"a name given twice names both places",
     {{"story.src", "@a\n\\#{@a}\n@include ch2.src\n"}, {"ch2.src", "@a\n\\E\n"}},
     1,
     {"S/ch2.src:1:1: error: the name a is given twice; it was first given at S/story.src:1:1 "
      "[duplicate-name]",
      "1 error, 0 warnings"}},
    {"names are shared across files, findings name the chapter's own line",
     {{"story.src", "\\#{@two}\n@include part/ch2.src\n\\E\n"},
      {"part/ch2.src", "# chapter two\n@two\n\\z\\#{@last}\n@include ch3.src\n"},
      {"part/ch3.src", "@last\n\\#4\n"}},
     0,
     {"S/part/ch2.src:3:1: warning: \\z is not a command: the player shows a backslash and "
      "drops \"z\" [record 2] [unknown-command]",
      "S/part/ch3.src:2:3: hint: a jump by number to record 4 in a source that names records: "
      "inserting a record moves its target; give record 4 a name (a line @name before it) and "
      "jump with \\#{@name} [record 3] [numeric-jump]",
      "0 errors, 1 warning, 1 hint"}},
};

// The cases' names hold spaces and punctuation, which GoogleTest does not accept in a test name,
// so the index is used.
INSTANTIATE_TEST_SUITE_P(Cases, LintNames, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace tsuzuri::kit
