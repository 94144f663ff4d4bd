// SPDX-License-Identifier: MIT
// tsuzuri-cli run as authors call it: usage errors and the exit status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "story_dir_test.h"
#include "support/run_process.h"

namespace tsuzuri {
namespace {


using Result = testing::ProcessResult;

// Runs tsuzuri-cli run on a small story with a file of actions and checks three things: the exit
// status, the JSON events on standard output and the messages on standard error. A test sets the
// records with Story, then calls Run, which writes the actions file anew and puts the options
// before the story folder. Tests that need a missing file or another story path build their own
// argument list. Status 2 stands for a usage error, status 1 for a run that failed and 0 for one
// that ended normally.
class RunCommandTest : public testing::StoryDirTest {
 protected:
  // Runs tsuzuri-cli run with these options (words apart by spaces) and the
  // actions on a file.
  Result Run(const std::string& actions, const std::string& options = "") {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the child process opens the file.
    std::ofstream(dir_ / "actions") << actions;
    std::vector<std::string> args{TSUZURI_CLI, "run"};
    // Splitting on white space means an option value with a space in it cannot be passed this way.
    std::istringstream words(options);
    for (std::string word; words >> word;) args.push_back(word);
    args.insert(args.end(), {"--actions", (dir_ / "actions").string(), dir_.string()});
    return testing::RunProcess(args);
  }
};

// Three entries, of which the third appears only when AA is 1. The tests do not set AA, so it
// stays hidden but still holds number 3.
constexpr char16_t kChoiceStory[] = u"\\?%はい,%いいえ,AA?1%秘密@(A)@(B)@(C)@";

TEST_F(RunCommandTest, ActionsThatCannotApplyAreUsageErrorsNamingTheLine) {
  struct Case {
    const char16_t* record;
    const char* actions;
    const char* line;
  };
  const Case kCases[] = {
      {kChoiceStory, "choose 3\n", "line 1:"},          // entry 3 is hidden
      {kChoiceStory, "decide\nchoose 4\n", "line 2:"},  // no entry 4 at all
      {kChoiceStory, "# open\nnext\n", "line 2:"},      // the page button is behind the window
      {kChoiceStory, "close\n", "line 1:"},             // so is the main window
      {u"a\\Pb", "next\nchoose 1\n", "line 2:"},        // no choice window
      {u"a\\Pb", "decide\n", "line 1:"},
      {u"a\\Pb", "tick\ntype 0 AA\n", "line 2:"},      // the watch window never shown
      {u"a\\Pb", "next\n\nnext please\n", "line 3:"},  // malformed
      {u"\\=a\\Pb", "type 7 AA\n", "line 1:"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.actions);
    Story({c.record});
    Result result = Run(c.actions);
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, ::testing::HasSubstr(c.line));
    // A refused run must not print an exit event, so a reader of the transcript can tell it from a
    // finished one.
    EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr("\"ev\":\"exit\"")));
  }
}

TEST_F(RunCommandTest, EventsBeforeAUsageErrorAreWritten) {
  Story({u"one\\Ptwo\\P"});
  Result result = Run("next\nbogus\n");
  EXPECT_EQ(result.status, 2);
  // The page grows from "one" to "onetwo" because the page turn does not clear it, and pending
  // holds the raw text still to come. The bad second line does not take back the events already
  // produced.
  EXPECT_EQ(result.out,
            "{\"ev\":\"refresh\",\"record\":1,\"page\":\"one\",\"pending\":\"two\\\\P\"}\n"
            "{\"ev\":\"refresh\",\"record\":1,\"page\":\"onetwo\",\"pending\":\"\"}\n");
  EXPECT_THAT(result.err, ::testing::HasSubstr("line 2: unknown action \"bogus\""));
}

TEST_F(RunCommandTest, BadOptionsAreUsageErrors) {
  Story({u"a"});
  // These cover a number too low, one too high for this story, text in place of a number, a
  // missing value, a name that starts with a digit, a value beyond 32 bits and an unknown option.
  for (const char* options : {"--start 0", "--start 40000", "--start x", "--set AA", "--set 1A=2",
                              "--set AA=99999999999", "--bogus"}) {
    SCOPED_TRACE(options);
    EXPECT_EQ(Run("", options).status, 2);
  }
}

TEST_F(RunCommandTest, MissingActionFileOrFolderIsAUsageError) {
  Story({u"a"});
  EXPECT_EQ(
      testing::RunProcess({TSUZURI_CLI, "run", "--actions", (dir_ / "none").string(), dir_.string()})
          .status,
      2);
  EXPECT_EQ(testing::RunProcess({TSUZURI_CLI, "run", (dir_ / "no-such-folder").string()}).status, 2);
}

TEST_F(RunCommandTest, ExitStatusFollowsTheExitEvent) {
  struct Case {
    const char16_t* record;
    const char* actions;
    int status;
    const char* last;
  };
  // Running out of actions is a normal end, with why "eof", even while a choice window is open.
  // After close the remaining "next" is not reported as an error. The jump to record 0 is the
  // story's fault, so it gives status 1 and not 2.
  const Case kCases[] = {
      {u"a", "", 0, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"eof\"}\n"},
      {u"a", "tick\n", 0, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"eof\"}\n"},
      {u"a\\E", "", 0, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"end\"}\n"},
      {u"a", "close\nnext\n", 0, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"close\"}\n"},
      {u"\\#0", "", 1, "{\"ev\":\"exit\",\"record\":1,\"code\":1,\"why\":\"error\"}\n"},
      {kChoiceStory, "decide\n", 0, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"eof\"}\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.actions);
    Story({c.record});
    Result result = Run(c.actions);
    EXPECT_EQ(result.status, c.status);
    EXPECT_THAT(result.out, ::testing::EndsWith(c.last));
    // Standard error stays empty even for the story error, which is told by the exit event alone.
    EXPECT_EQ(result.err, "");
  }
}

// Runs whose events never end: each is stopped at the output limit with
// status 1 and a message, its transcript whole lines within the limit.
TEST_F(RunCommandTest, EventsStopAtTheOutputLimit) {
  struct Case {
    const char* why;
    const char16_t* record;
    const char* actions;
    const char* options;
    uint64_t max_bytes;
  };
  // The record jumps back to itself without clearing the page, so the text gets longer with every
  // turn and "next until end" finds no end. The sizes are compared in bytes: 64 shifted left by 20
  // is 67108864, and 4KiB is 4096.
  const Case kCases[] = {
      {"a page that is never cleared, the default limit", u"page\\P\\#1", "next until end\n", "",
       uint64_t{64} << 20},
      {"the same page under a limit in KiB", u"page\\P\\#1", "next until end\n",
       "--max-output 4KiB", 4096},
      {"a run that never stops, sending device commands", u"\\MPa.mid/\\#1", "close\n",
       "--max-output 100000 --runaway-after 0", 100000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Story({c.record});
    Result result = Run(c.actions, c.options);
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, ::testing::HasSubstr("the events reached the output limit of " +
                                                 std::to_string(c.max_bytes) + " bytes"));
    EXPECT_LE(result.out.size(), c.max_bytes);
    // An event that would pass the limit is left out whole, so the output may fall short of it.
    // More than half shows that the run really went on until the limit was near.
    EXPECT_GT(result.out.size(), c.max_bytes / 2);
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), '\n');
    EXPECT_THAT(result.out, ::testing::Not(::testing::HasSubstr("\"ev\":\"exit\"")));
  }
}

TEST_F(RunCommandTest, OutputLimitOptionTakesBytesOrUnits) {
  Story({u"a\\E"});
  // Zero is accepted and the run succeeds, although a limit of 10 stops the same story below, so 0
  // does not mean that nothing may be written. 200 bytes are enough for this story's events.
  for (const char* options :
       {"--max-output 0", "--max-output 200", "--max-output 1kB", "--max-output 1MiB"}) {
    SCOPED_TRACE(options);
    EXPECT_EQ(Run("", options).status, 0);
  }
  // The last number does not fit in 64 bits and must be refused, not wrapped round to some smaller
  // limit.
  for (const char* options : {"--max-output x", "--max-output -1", "--max-output 5parsecs",
                              "--max-output 99999999999999999999999"}) {
    SCOPED_TRACE(options);
    EXPECT_EQ(Run("", options).status, 2);
  }
  // Under a limit smaller than the first event, nothing goes out.
  Result tiny = Run("", "--max-output 10");
  EXPECT_EQ(tiny.status, 1);
  EXPECT_EQ(tiny.out, "");
}

TEST_F(RunCommandTest, StorySourcePlaysWithoutAnyFileWritten) {
  std::filesystem::path story = dir_ / "src";
  std::filesystem::create_directory(story);
  std::ofstream(story / "story.src") << "はじめ\\P\\#2\n終わり\\E\n";
  std::ofstream(dir_ / "actions") << "next\n";
  const std::vector<std::string> args{TSUZURI_CLI, "run", "--actions", (dir_ / "actions").string(),
                                      (story / "story.src").string()};
  Result played = testing::RunProcess(args);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_THAT(played.out, ::testing::HasSubstr("\"page\":\"はじめ\""));
  EXPECT_THAT(played.out, ::testing::HasSubstr("\"why\":\"end\""));
  EXPECT_FALSE(std::filesystem::exists(story / "msg.txt"));

  // Opening the file again empties it first, so the same arguments now meet a source that cannot
  // be packed. That is a fault in the story and gives status 1, with the file, line and column in
  // the message.
  std::ofstream(story / "story.src") << "{oops}\n";
  Result refused = testing::RunProcess(args);
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, ::testing::HasSubstr("story.src:1:1: error: unknown escape"));
}

TEST_F(RunCommandTest, StartAndSetOptions) {
  Story({u"one", u"two\\!AB?5,five,other,"});
  // The lower-case ab sets AB, so the condition on 5 gives "five". ZZ is not used by the story and
  // is accepted all the same.
  Result result = Run("", "--start 2 --set ab=5 --set ZZ=1");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "{\"ev\":\"refresh\",\"record\":2,\"page\":\"twofive\",\"pending\":\"\"}\n"
            "{\"ev\":\"exit\",\"record\":2,\"code\":0,\"why\":\"eof\"}\n");
}

}  // namespace
}  // namespace tsuzuri
