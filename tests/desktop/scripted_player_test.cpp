// SPDX-License-Identifier: MIT
// The desktop player run as a program with an action file: the actions that
// cannot apply end it with status 2 and a message naming the line, before
// anything else is done, as they do in tsuzuri-cli run.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/store/record_file.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::TempDir;

// The desktop player offscreen with these arguments, within 20 s.
ProcessResult RunDesktop(const std::vector<std::string>& args, ProcessOptions options = {}) {
  std::vector<std::string> command = {TSUZURI_DESKTOP_BINARY};
  command.insert(command.end(), args.begin(), args.end());
  static const std::string kOffscreen = "QT_QPA_PLATFORM=offscreen";
  options.env.push_back(kOffscreen);
  options.limit = std::chrono::seconds(20);
  return tsuzuri::testing::RunProcess(command, options);
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

struct UsageCase {
  const char* name;
  const char* actions;
  const char* message;  // part of stderr
};

class ScriptedPlayerTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ScriptedPlayerTest, ActionThatCannotApplyEndsWithStatus2) {
  TempDir dir;
  store::WriteRec(dir.Path("msg.txt"), u"一\\P二\\P三", 1);
  dir.Write("actions", GetParam().actions);

  const ProcessResult player =
      RunDesktop({"--no-audio", "--events", "-", "--actions", dir.Path("actions"), dir.Path()});
  ASSERT_FALSE(player.timed_out);
  EXPECT_EQ(player.status, 2);
  EXPECT_NE(player.err.find(GetParam().message), std::string::npos) << player.err;
  // The page shown before the faulty action is in the transcript; no exit line.
  EXPECT_TRUE(StartsWith(player.out, "{\"ev\":\"refresh\"")) << player.out;
  EXPECT_EQ(player.out.find("\"ev\":\"exit\""), std::string::npos) << player.out;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptedPlayerTest,
    ::testing::Values(UsageCase{"ChooseWithoutChoiceWindow", "next\nchoose 1\n",
                                "line 2: the choice window is not open"},
                      UsageCase{"TypeBeforeTheWatchWindow", "type 0 AB\n",
                                "line 1: the watch window was never shown"},
                      UsageCase{"Malformed", "next\nfly\n", "line 2"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// A transcript that could not be written is no transcript: status 1, and why.
TEST(ScriptedPlayerEvents, AFailedWriteEndsWithStatus1) {
  struct Case {
    const char* events;
    const char* message;
  };
  const Case kCases[] = {
      {"/dev/full", "tsuzuri: cannot write /dev/full: No space left on device"},
      {"-", "tsuzuri: cannot write standard output: No space left on device"},
  };
  TempDir dir;
  store::WriteRec(dir.Path("msg.txt"), u"一\\P二\\E", 1);
  dir.Write("actions", "next\n");
  for (const Case& c : kCases) {
    const ProcessResult player = RunDesktop(
        {"--no-audio", "--events", c.events, "--actions", dir.Path("actions"), dir.Path()},
        {.output_file = "/dev/full"});
    ASSERT_FALSE(player.timed_out);
    EXPECT_EQ(player.status, 1) << c.events;
    EXPECT_NE(player.err.find(c.message), std::string::npos) << player.err;
  }
}

// A page never cleared grows every event: the run stops at the output limit.
TEST(ScriptedPlayerEvents, EventsStopAtTheOutputLimit) {
  TempDir dir;
  store::WriteRec(dir.Path("msg.txt"), u"頁\\P\\#1", 1);
  dir.Write("actions", "next until end\n");
  const ProcessResult player = RunDesktop({"--no-audio", "--events", "-", "--max-output", "4KiB",
                                           "--actions", dir.Path("actions"), dir.Path()});
  ASSERT_FALSE(player.timed_out);
  EXPECT_EQ(player.status, 1);
  EXPECT_LE(player.out.size(), 4096u);
  EXPECT_NE(player.err.find("tsuzuri: the events reached the output limit of 4096 bytes"),
            std::string::npos)
      << player.err;
}

// Started from a menu there is no folder: the home folder has no msg.txt, so
// the demo plays; a folder that holds a story still plays its own.
TEST(ScriptedPlayerNoFolder, PlaysTheStoryHereElseTheDemo) {
  struct Case {
    bool story_here;
    const char* first_event;
  };
  const Case kCases[] = {
      {true, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"end\"}"},
      {false, "{\"ev\":\"picture\",\"record\":1,\"file\":\"title.bmp\"}"},
  };
  for (const Case& c : kCases) {
    TempDir dir;
    if (c.story_here) store::WriteRec(dir.Path("msg.txt"), u"一\\E", 1);
    dir.Write("actions", "");
    const ProcessResult player = RunDesktop(
        {"--no-audio", "--events", "-", "--actions", dir.Path("actions")}, {.cwd = dir.Path()});
    ASSERT_FALSE(player.timed_out);
    EXPECT_EQ(player.status, 0) << player.err;
    EXPECT_TRUE(StartsWith(player.out, c.first_event)) << player.out;
    EXPECT_EQ(player.err.find("playing the demo story") != std::string::npos, !c.story_here)
        << player.err;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
