// SPDX-License-Identifier: MIT
// A failing story test says in a few lines what went wrong and where: the
// expectation, the box that ended the run, the record and its source line,
// line breaks shown as \n, and diffs cut short.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ReportCase {
  const char* name;
  std::string source;   // story.src, the folder's only story file
  std::string actions;  // of the one test "t"
  std::string report;   // what test prints
};

class StoryTestReport : public ::testing::TestWithParam<ReportCase> {};

testing::ProcessResult RunTest(const testing::TempDir& dir, const std::string& source,
                               const std::string& actions, std::vector<std::string> flags = {}) {
  dir.Write("story.src", source);
  fs::create_directories(dir.Path("tests/t"));
  dir.Write("tests/t/actions", actions);
  std::vector<std::string> args{TSUZURI_CLI, "test"};
  args.insert(args.end(), flags.begin(), flags.end());
  args.push_back(dir.Path());
  return testing::RunProcess(args);
}

TEST_P(StoryTestReport, SaysWhatWentWrongAndWhere) {
  const ReportCase& c = GetParam();
  testing::TempDir dir;
  testing::ProcessResult result = RunTest(dir, c.source, c.actions);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, c.report + "0 passed, 1 failed\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoryTestReport,
    ::testing::Values(
        ReportCase{"expectation", "頁\\P\\#{@two}\n@two\n終わり\\P\\E\n",
                   "next\nexpect page \"ない\"\n",
                   "FAIL t\n    exit status 1\n"
                   "    tsuzuri-cli run: actions line 2: expected the page to show \"ない\", but "
                   "it shows \"頁終わり\"\n"
                   "    stopped in record 2 (story.src:3)\n"},
        ReportCase{
            "box", "前\\[5=%]後\n", "next\n",
            "FAIL t\n    exit status 1\n"
            "    ended by the box in record 1 (story.src:1): (ER02-4)構文エラーです\\n<5=% >\n"},
        ReportCase{"line_break", "一行目\\N二行目\\P\\E\n",
                   "expect page \"一行目\\n二行目\"\nexpect page \"一行目二行目\"\n",
                   "FAIL t\n    exit status 1\n"
                   "    tsuzuri-cli run: actions line 2: expected the page to show "
                   "\"一行目二行目\", but it shows \"一行目\\n二行目\"\n"
                   "    stopped in record 1 (story.src:1)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Sixty pages whose first one changed: the report starts with the first event
// that differs and the diff stops after 50 lines.
TEST(StoryTestReportDiff, FirstDifferenceThenACutDiff) {
  testing::TempDir dir;
  std::string pages;  // one record a page
  for (int i = 0; i < 60; ++i)
    pages += "頁" + std::to_string(i) + "\\P\\#" + std::to_string(i + 2) + "\n";
  std::string actions;
  for (int i = 0; i < 60; ++i) actions += "next\n";
  ASSERT_EQ(RunTest(dir, pages + "\\E\n", actions, {"--update", "--add-transcripts"}).status, 0);
  testing::ProcessResult result = RunTest(dir, "変" + pages + "\\E\n", actions);
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out,
              HasSubstr("FAIL t\n    event 1 differs:\n      expected {\"ev\":\"refresh\""
                        ",\"record\":1,\"page\":\"頁0\""));
  EXPECT_THAT(result.out, HasSubstr("\n      actual   {\"ev\":\"refresh\",\"record\":1,\"page\":"
                                    "\"変頁0\""));
  EXPECT_THAT(result.out, ::testing::ContainsRegex("\n    … [0-9]+ more lines\n"));
  size_t lines = std::count(result.out.begin(), result.out.end(), '\n');
  EXPECT_LT(lines, 60u) << result.out;
}

// --update rewrites only the transcripts a test keeps, unless told to add them.
TEST(StoryTestReportDiff, UpdateWritesOnlyTheTranscriptsTestsKeep) {
  testing::TempDir dir;
  fs::create_directories(dir.Path("tests/kept"));
  dir.Write("tests/kept/actions", "next\n");
  dir.Write("tests/kept/expected.jsonl", "old\n");
  testing::ProcessResult update = RunTest(dir, "頁\\P\\E\n", "next\n", {"--update"});
  EXPECT_EQ(update.status, 0) << update.out;
  EXPECT_THAT(update.out, HasSubstr("updated kept\n"));
  EXPECT_THAT(update.out, HasSubstr("PASS t\n"));
  EXPECT_THAT(dir.Read("tests/kept/expected.jsonl"), HasSubstr("\"ev\":\"exit\""));
  EXPECT_FALSE(fs::exists(dir.Path("tests/t/expected.jsonl")));
  EXPECT_EQ(RunTest(dir, "頁\\P\\E\n", "next\n", {"--update", "--add-transcripts"}).status, 0);
  EXPECT_THAT(dir.Read("tests/t/expected.jsonl"), HasSubstr("\"ev\":\"exit\""));
}

// A story that does not start has no transcript: update says so and writes none.
TEST(StoryTestReportDiff, UpdateOfAStoryThatDoesNotPackFails) {
  testing::TempDir dir;
  testing::ProcessResult result =
      RunTest(dir, "x{nope}\n", "next\n", {"--update", "--add-transcripts"});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("FAIL t\n"));
  EXPECT_THAT(result.out, HasSubstr("story.src:1:2: error: unknown escape {nope}"));
  EXPECT_FALSE(fs::exists(dir.Path("tests/t/expected.jsonl")));
}

// Coverage: what no test reaches, a record or a choice entry, named with its source line.
TEST(StoryTestCoverage, ListsTheRecordsAndEntriesNoTestReaches) {
  testing::TempDir dir;
  std::string source =
      "@top\n\\?%右へ,%左へ,AB?1%隠し@(\\#{@r})@(\\#{@l})@(\\#{@h})@\n"
      "@r\n右\\P\\E\n@l\n左\\P\\E\n@h\n隠し\\E\n";
  fs::create_directories(dir.Path("tests/left"));
  dir.Write("tests/left/actions", "choose 2\nnext\n");
  testing::ProcessResult text = RunTest(dir, source, "choose \"右へ\"\nnext\n", {"--coverage"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "PASS left\nPASS t\n2 passed, 0 failed\n"
            "coverage: 3 of 4 records, 2 of 3 choice entries\n"
            "  record 1 (story.src:2): no test chooses entry (3) 隠し\n"
            "  record 4 (story.src:8): no test reaches it\n");
  testing::ProcessResult json =
      RunTest(dir, source, "choose 1\nnext\n", {"--coverage-json", dir.Path("coverage.json")});
  EXPECT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(dir.Read("coverage.json"),
            "{\"entries\":{\"chosen\":2,\"missed\":[{\"caption\":\"隠し\",\"column\":11,"
            "\"entry\":3,\"record\":1}],\"total\":3},\"records\":{\"missed\":[{\"record\":4,"
            "\"source\":\"story.src:8\"}],\"reached\":3,\"total\":4}}\n");
}

}  // namespace
}  // namespace tsuzuri
