// SPDX-License-Identifier: MIT
// The story tests an author runs in CI: tsuzuri-cli test, run --expect and
// run --update, and the diff they print.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/page_tools.h"
#include "cli/transcript_diff.h"
#include "modules/data_path.h"
#include "story_dir_test.h"
#include "support/run_process.h"

namespace tsuzuri {
namespace {

using ::testing::HasSubstr;
using testing::ReadBytes;

using Result = testing::ProcessResult;

// Each test gets its own story folder, writes test folders into it, runs the real program on it
// and checks the exit status and the printed text. Story may be called again in a test to rewrite
// records under transcripts or actions already there; it writes as many records as it is given and
// leaves the higher ones alone.
class StoryTestCommand : public testing::StoryDirTest {
 protected:
  // Record 1 shows two pages, then offers two entries: entry 1 goes on in record 2, entry 2 in
  // record 3, and each of those shows one more text and ends.
  void SetUp() override {
    StoryDirTest::SetUp();
    Story({u"一頁目\\P二頁目\\P\\?%右へ,%左へ@(\\#2/)@(\\#3/)@", u"右の終わり\\P\\E",
           u"左の終わり\\P\\E"});
  }

  // The program's path goes in front as the first argument. The list is taken by value, so the
  // insertion does not touch the caller's.
  Result Cli(std::vector<std::string> args) {
    args.insert(args.begin(), TSUZURI_CLI);
    return testing::RunProcess(args);
  }

  // The folder has to exist first, because ofstream creates no directories and would fail without
  // a word. The temporary stream closes at the end of its statement, so the file is complete
  // before the program runs.
  void Test(const std::string& name, const std::string& actions) {
    std::filesystem::create_directories(dir_ / "tests" / name);
    std::ofstream(dir_ / "tests" / name / "actions") << actions;
  }
};

// Two tests pass and two fail for different reasons: 2_left differs from its transcript, and
// 4_stops_early asks for entry 9 of a choice that has two.
TEST_F(StoryTestCommand, TestRunsEveryFolderAndCountsPassesAndFailures) {
  Test("1_right", "next\nnext\nchoose 1\nnext\n");
  Test("2_left", "next\nnext\nchoose 2\nnext\n");
  Test("3_no_transcript", "next\nnext\nchoose 2\nnext\n");
  Test("4_stops_early", "next\nnext\nchoose 9\n");
  // The transcripts recorded here are what the later run compares with, so the test stops if this
  // step goes wrong.
  ASSERT_EQ(Cli({"test", "--update", "--add-transcripts", dir_}).status, 1);  // 4 cannot run
  // Test 3 plays the same left ending as test 2. Without a transcript there is nothing for the
  // changed ending to differ from, so it passes by running to its end.
  std::filesystem::remove(dir_ / "tests/3_no_transcript/expected.jsonl");
  EXPECT_THAT(ReadBytes(dir_ / "tests/1_right/expected.jsonl"), HasSubstr("右の終わり"));
  // The story changes under the recorded transcripts: the left ending now reads otherwise.
  Story({u"一頁目\\P二頁目\\P\\?%右へ,%左へ@(\\#2/)@(\\#3/)@", u"右の終わり\\P\\E",
         u"左の結末\\P\\E"});

  Result result = Cli({"test", dir_});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("PASS 1_right\n"));
  EXPECT_THAT(result.out, HasSubstr("FAIL 2_left\n"));
  // The page is not cleared between records, so the refresh in record 3 still carries both pages
  // of record 1 in front of the ending.
  EXPECT_THAT(
      result.out,
      HasSubstr("    -{\"ev\":\"refresh\",\"record\":3,\"page\":\"一頁目二頁目左の終わり\""));
  EXPECT_THAT(result.out,
              HasSubstr("    +{\"ev\":\"refresh\",\"record\":3,\"page\":\"一頁目二頁目左の結末\""));
  EXPECT_THAT(result.out, HasSubstr("PASS 3_no_transcript\n"));
  EXPECT_THAT(result.out, HasSubstr("FAIL 4_stops_early\n    exit status 2\n"));
  EXPECT_THAT(result.out, HasSubstr("\n2 passed, 2 failed\n"));
}

// Written with captions and expectations, a test does not count pages.
TEST_F(StoryTestCommand, ATestByCaptionSurvivesAnAddedPage) {
  // "next until choice" takes as many pages as there are, and "choose" goes by caption, so no line
  // depends on the page count. The expected page text need only be part of what is shown.
  Test("left",
       "next until choice\nchoose \"左へ\"\nexpect record 3\nexpect page \"左の終わり\"\n"
       "next until end\n");
  EXPECT_EQ(Cli({"test", dir_}).out, "PASS left\n1 passed, 0 failed\n");
  Story({u"一頁目\\P二頁目\\P増えた頁\\P\\?%右へ,%左へ@(\\#2/)@(\\#3/)@", u"右の終わり\\P\\E",
         u"左の\\P終わり\\P\\E"});
  Result result = Cli({"test", dir_});
  EXPECT_EQ(result.out,
            "FAIL left\n    exit status 1\n    tsuzuri-cli run: actions line 4: "
            "expected the page to show \"左の終わり\", but it shows \"一頁目二頁目増えた頁左の\"\n"
            "    stopped in record 3\n"
            "0 passed, 1 failed\n");
  // With the ending whole again the unchanged actions pass, although the added page is still
  // there.
  Story({u"一頁目\\P二頁目\\P増えた頁\\P\\?%右へ,%左へ@(\\#2/)@(\\#3/)@", u"右の終わり\\P\\E",
         u"左の終わり\\P\\E"});
  EXPECT_EQ(Cli({"test", dir_}).out, "PASS left\n1 passed, 0 failed\n");
}

// A test whose run never ends is stopped at the run's output limit: the
// default one, or the one of its args file.
TEST_F(StoryTestCommand, ATestOfAPageThatIsNeverClearedFailsAtTheOutputLimit) {
  // Record 1 jumps back to itself and does not clear the page, so each round makes the page text
  // in the events longer and no end is reached.
  Story({u"page\\P\\#1"});
  Test("grows", "next until end\n");
  Result result = Cli({"test", dir_});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("FAIL grows\n    exit status 1\n"));
  // 67108864 is 64 * 1024 * 1024, the limit that applies when the test has no args file.
  EXPECT_THAT(result.out, HasSubstr("the events reached the output limit of 67108864 bytes"));
  EXPECT_THAT(result.out, HasSubstr("\n0 passed, 1 failed\n"));
}

// Only a run that reached its exit event leaves a transcript to keep: one cut
// short by an expectation or the output limit is reported, and nothing written.
TEST_F(StoryTestCommand, UpdateKeepsNoTranscriptOfARunCutShort) {
  Test("expects", "next\nexpect page \"no such text\"\nnext\n");
  Test("grows", "next until end\n");
  // The args file holds one argument a line, here a flag and its value. 4KiB is the 4096 bytes
  // named in the report below, and the small limit ends the endless run early.
  std::ofstream(dir_ / "tests/grows/args") << "--max-output\n4KiB\n";
  Story({u"一頁目\\P二頁目\\P\\#1"});
  Result result = Cli({"test", "--update", "--add-transcripts", dir_});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.out, HasSubstr("FAIL expects\n    tsuzuri-cli run: actions line 2: expected "
                                    "the page to show \"no such text\""));
  EXPECT_THAT(result.out, HasSubstr("FAIL grows\n    tsuzuri-cli run: the events reached the "
                                    "output limit of 4096 bytes"));
  // --add-transcripts would have created both files had the runs reached their exit, so their
  // absence comes from the runs being cut short.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tests/expects/expected.jsonl"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tests/grows/expected.jsonl"));
}

// The folder holds a story but no tests directory. That counts as a failure, so a CI job pointed
// at the wrong folder does not pass with nothing run.
TEST_F(StoryTestCommand, TestWithoutTestsFails) {
  Result result = Cli({"test", dir_});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("tsuzuri-cli test: no tests in"));
}

// In the page, the same tests pass and fail as in the headless player.
TEST_F(StoryTestCommand, WebPlaysEachTestInThePage) {
  std::string why;
  // The test needs both the page tools and a built page; where either is missing it is skipped
  // with the reason instead of failing.
  if (!cli::FindPageTools(cli::ProgramPlaces(), why)) GTEST_SKIP() << why;
  if (modules::DataPath("web").empty()) GTEST_SKIP() << "the browser page is not built";
  Test("1_right", "next\nnext\nchoose 1\nnext\n");
  Test("2_expects", "expect page \"一頁目\"\nnext\nexpect record 1\nnext\nchoose 2\nnext\n");
  Test("3_wrong_page", "next\nexpect page \"三頁目\"\n");
  // The transcript is recorded by the headless player, so a pass of 1_right in the page means that
  // both gave matching events. The other two tests have no transcript and are judged by their
  // expectations.
  ASSERT_EQ(Cli({"run", "--actions", dir_ / "tests/1_right/actions", "--update",
                 dir_ / "tests/1_right/expected.jsonl", dir_})
                .status,
            0);
  Result result = Cli({"test", "--web", dir_});
  EXPECT_EQ(result.status, 1) << result.err;
  EXPECT_THAT(result.out, HasSubstr("PASS 1_right\n"));
  EXPECT_THAT(result.out, HasSubstr("PASS 2_expects\n"));
  EXPECT_THAT(result.out, HasSubstr("FAIL 3_wrong_page\n    exit status 1\n"));
  EXPECT_THAT(result.out, HasSubstr("\n2 passed, 1 failed\n"));
}

// The path lies in the fresh folder and nothing creates it, so the outcome does not depend on the
// browsers installed. The empty standard output shows that the error came before any test result
// was printed.
TEST_F(StoryTestCommand, WebSaysWhenTheBrowserGivenIsNotThere) {
  Test("t", "next\n");
  Result result = testing::RunProcess({TSUZURI_CLI, "test", "--web", dir_},
                                      {.env = {"CHROMIUM=" + (dir_ / "no-chromium").string()}});
  EXPECT_EQ(result.status, 1);
  EXPECT_THAT(result.err, HasSubstr("tsuzuri-cli test: CHROMIUM="));
  EXPECT_THAT(result.err, HasSubstr("is not a program"));
  EXPECT_EQ(result.out, "");
}

// One actions file is run three times: to write the transcript, to match it with no output and
// status 0, and to differ from it with status 1.
TEST_F(StoryTestCommand, RunExpectComparesAndUpdateWrites) {
  Test("t", "next\nnext\nchoose 1\nnext\n");
  const std::string actions = dir_ / "tests/t/actions";
  const std::string transcript = dir_ / "tests/t/expected.jsonl";
  ASSERT_EQ(Cli({"run", "--actions", actions, "--update", transcript, dir_}).status, 0);

  Result same = Cli({"run", "--actions", actions, "--expect", transcript, dir_});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out, "");

  // Starting in record 3 skips the choice, so this run exits there, while the transcript exits in
  // record 2.
  Result other = Cli({"run", "--actions", actions, "--start", "3", "--expect", transcript, dir_});
  EXPECT_EQ(other.status, 1);
  EXPECT_THAT(other.out, HasSubstr("--- " + transcript + "\n+++ actual\n@@ -1,"));
  EXPECT_THAT(other.out, HasSubstr("\n+{\"ev\":\"refresh\",\"record\":3,\"page\":\"左の終わり\""));
  EXPECT_THAT(other.out, HasSubstr("\n-{\"ev\":\"exit\",\"record\":2,"));  // each ends where it is
  EXPECT_THAT(other.out, HasSubstr("\n+{\"ev\":\"exit\",\"record\":3,"));
}

TEST(UnifiedDiff, HunksWithThreeLinesOfContext) {
  struct Case {
    const char* expected;
    const char* actual;
    const char* diff;  // without the two header lines
  };
  // A count of 1 is left out of a hunk header, and an empty side reads 0,0. In the case with two
  // changes, seven equal lines lie between them; three lines of context on each side cover six, so
  // the line "4" is in neither hunk and the diff splits. A missing final newline makes a line
  // differ.
  const Case kCases[] = {
      {"a\nb\n", "a\nb\n", ""},
      {"a\nb\nc\n", "a\nx\nc\n", "@@ -1,3 +1,3 @@\n a\n-b\n+x\n c\n"},
      {"", "a\n", "@@ -0,0 +1 @@\n+a\n"},
      {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "1\n2\n3\n4\n5\n6\n7\n8\n9\nX\n",
       "@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+X\n"},
      {"a\n1\n2\n3\n4\n5\n6\n7\nb\n", "A\n1\n2\n3\n4\n5\n6\n7\nB\n",
       "@@ -1,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-b\n+B\n"},
      {"a\n", "a", "@@ -1 +1 @@\n-a\n+a\n\\ No newline at end of file\n"},
  };
  for (const Case& c : kCases) {
    std::string diff = cli::UnifiedDiff(c.expected, c.actual, "want", "got");
    // Equal texts must give an empty string, without even the two header lines.
    std::string want = *c.diff ? std::string("--- want\n+++ got\n") + c.diff : "";
    EXPECT_EQ(diff, want) << "expected:\n" << c.expected << "actual:\n" << c.actual;
  }
}

}  // namespace
}  // namespace tsuzuri
