// SPDX-License-Identifier: MIT
// tsuzuri-cli play with its input a pipe, as over a script or a dumb terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "story_dir_test.h"
#include "support/run_process.h"

namespace tsuzuri {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs tsuzuri-cli play as a child process, feeds it prepared lines in place of a keyboard, and
// checks its exit status and what it printed. A test first calls Story to set the records, then
// Play, then looks at out_. Another Play replaces out_, so the checks on one run have to come
// before the next run.
class PlayCommandTest : public testing::StoryDirTest {
 protected:
  // Plays with these lines as input; the output lands in out_.
  int Play(const std::string& input, const std::vector<std::string>& options = {}) {
    std::vector<std::string> args = {TSUZURI_CLI, "play", "--no-audio"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir_.string());
    // The fixed width of 24 columns is what the wrapping test counts on; without it the line
    // breaks would depend on the environment.
    testing::ProcessResult result =
        testing::RunProcess(args, {.input = input, .env = {"COLUMNS=24"}});
    out_ = result.out;
    return result.status;
  }

  std::string out_;
};

TEST_F(PlayCommandTest, EnterTurnsThePageAndTheEndOfInputCloses) {
  Story({u"一頁目\\P二頁目\\N三行目"});
  EXPECT_EQ(Play("\n"), 0);
  EXPECT_THAT(out_, HasSubstr("一頁目\n"));
  EXPECT_THAT(out_, HasSubstr("一頁目二頁目\n三行目\n"));
  // With no Enter in the input the first page is not turned, so the second page's text must be
  // absent from the new output.
  EXPECT_EQ(Play(""), 0);
  EXPECT_THAT(out_, Not(HasSubstr("二頁目")));
}

TEST_F(PlayCommandTest, LongPagesWrapToTheWidth) {
  Story({u"あいうえおかきくけこさしすせそ"});  // 30 columns on a 24-column terminal
  // Each of these characters takes two columns, so 12 fill the 24 and the last three go to a
  // second line.
  EXPECT_EQ(Play("q\n"), 0);
  EXPECT_THAT(out_, HasSubstr("あいうえおかきくけこさし\nすせそ\n"));
}

TEST_F(PlayCommandTest, ChoicesArePickedByNumber) {
  Story({u"\\?%北へ,AA?1%秘密,%南へ@(北だ)@(秘密だ)@(南だ)@", u""});
  // Entry 2 is hidden because AA is not 1. The shown entries keep their places in the full list,
  // hence (1) and (3), and typing 2 must not reach the hidden branch. The later 3 picks 南へ.
  EXPECT_EQ(Play("2\n\n3\n"), 0);
  EXPECT_THAT(out_, HasSubstr("(1):北へ\n  (3):南へ\n"));
  EXPECT_THAT(out_, Not(HasSubstr("秘密")));
  EXPECT_THAT(out_, HasSubstr("南だ\n"));
}

TEST_F(PlayCommandTest, BoxesWaitForEnterAndErrorsEndWithStatusOne) {
  Story({u"前\\ﾃ後\\#0"});
  EXPECT_EQ(Play("\n\n\n\n"), 1);
  EXPECT_THAT(out_, HasSubstr("[OK]"));
  EXPECT_THAT(out_, HasSubstr("レコード番号が不正です。"));
}

TEST_F(PlayCommandTest, WatchBoxesAreSetAndTickedOnEachLine) {
  Story({u"\\=\\[5=AB]一\\P\\[-3=AB]二"});
  // The name is typed in lower case but follows the variable AB: it shows 5 on the first page and
  // -3 after the page is turned.
  EXPECT_EQ(Play(":w 0 ab\n\n"), 0);
  EXPECT_THAT(out_, HasSubstr("Debug1: 5 (ab)"));
  EXPECT_THAT(out_, HasSubstr("Debug1: -3 (ab)"));
  EXPECT_THAT(out_, HasSubstr("Debug7: SPACE"));
}

TEST_F(PlayCommandTest, AnInvalidWatchNameEndsThePlayer) {
  Story({u"\\=一"});
  EXPECT_EQ(Play(":w 2 3x\n\n"), 1);
  EXPECT_THAT(out_, HasSubstr("<3x>"));
}

TEST_F(PlayCommandTest, StartOptions) {
  Story({u"一", u"二\\!AB?4,四,他,"});
  // Play starts at the second record, and AB=4 selects the branch 四, which gives 二四.
  EXPECT_EQ(Play("", {"--start", "2", "--set", "AB=4"}), 0);
  EXPECT_THAT(out_, HasSubstr("二四\n"));
}

// A copy of the player away from the build has no audio module to load: it
// says so once, and only when the story names something to play.
TEST_F(PlayCommandTest, AMissingAudioModuleIsReportedOnlyWhenAStoryPlays) {
  const std::filesystem::path away = dir_ / "away" / "bin" / "x";
  std::filesystem::create_directories(away);
  std::filesystem::copy_file(TSUZURI_CLI, away / "tsuzuri-cli");
  struct Case {
    const char* name;
    Text story;
    bool said;
  };
  const Case cases[] = {
      {"nothing played", u"一頁目\\P二頁目", false},
      {"music on the first page", u"\\MPtheme.mid/一頁目\\P二頁目", true},
      {"a sound on the second page", u"一頁目\\P\\WPdoor.wav/二頁目", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Story({c.story});
    // Calls RunProcess directly because Play would run the build's own program and pass
    // --no-audio, which this test must leave out.
    testing::ProcessResult result =
        testing::RunProcess({(away / "tsuzuri-cli").string(), "play", dir_.string()}, "\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_THAT(result.out, HasSubstr("二頁目"));
    const std::string line = "tsuzuri-cli play: no audio, playing silently (";
    if (c.said) {
      EXPECT_THAT(result.err, HasSubstr(line));
      // The first and the last match are at the same position only when the line occurs once.
      EXPECT_EQ(result.err.find(line), result.err.rfind(line)) << "said more than once";
    } else {
      EXPECT_THAT(result.err, Not(HasSubstr("no audio")));
    }
  }
}

}  // namespace
}  // namespace tsuzuri
