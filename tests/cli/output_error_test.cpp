// SPDX-License-Identifier: MIT
// tsuzuri-cli's commands on outputs that fail and inputs that never end: a
// failed write is an error (never a cut-off output reported as success), an
// endless input line is refused instead of filling memory.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "story_dir_test.h"
#include "support/run_process.h"

namespace tsuzuri {
namespace {

using testing::ReadBytes;

class OutputErrorTest : public testing::StoryDirTest {
 protected:
  void SetUp() override {
    StoryDirTest::SetUp();
    Story({u"はじめ\\Pつづき\\E"});
    std::ofstream(dir_ / "story.src") << "はじめ\\E\n";
  }

  // Runs tsuzuri-cli with args, where DIR stands for the story folder, with
  // a time limit and the given stdin and stdout; its status, and stderr in err.
  int Cli(std::vector<std::string> args, testing::ProcessOptions options, std::string& err) {
    for (std::string& arg : args) {
      if (arg == "DIR") arg = dir_.string();
      if (arg.rfind("DIR/", 0) == 0) arg = (dir_ / arg.substr(4)).string();
    }
    args.insert(args.begin(), TSUZURI_CLI);
    options.limit = std::chrono::seconds(20);
    testing::ProcessResult result = testing::RunProcess(args, options);
    err = result.err;
    return result.status;
  }
};

TEST_F(OutputErrorTest, AFailedWriteToStandardOutputIsReportedWithStatus1) {
  const std::vector<std::string> kCommands[] = {
      {"unpack", "DIR/msg.txt"},
      {"pack", "DIR/story.src", "-o", "-"},
      {"run", "DIR"},
      {"graph", "DIR"},
      {"lint", "--json", "DIR"},
      {"eval", "--", "AB+1=AB"},
      {"count", "DIR"},
  };
  for (const std::vector<std::string>& args : kCommands) {
    SCOPED_TRACE(::testing::PrintToString(args));
    std::string err;
    // The command itself is sound: only the output fails.
    ASSERT_EQ(Cli(args, {.output_file = (dir_ / "out").string()}, err), 0) << err;
    EXPECT_FALSE(ReadBytes(dir_ / "out").empty());
    EXPECT_EQ(Cli(args, {.output_file = "/dev/full"}, err), 1);
    EXPECT_NE(err.find("tsuzuri-cli: cannot write standard output: No space left on device"),
              std::string::npos)
        << err;
  }
}

TEST_F(OutputErrorTest, AnEndlessInputLineIsRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string input_file;
  };
  const Case kCases[] = {
      {{"run", "--actions", "/dev/zero", "DIR"}, ""},
      {{"run", "--actions", "-", "DIR"}, "/dev/zero"},
      {{"play", "--no-audio", "DIR"}, "/dev/zero"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::string err;
    EXPECT_EQ(Cli(c.args, {.input_file = c.input_file, .output_file = "/dev/null"}, err), 2);
    EXPECT_NE(err.find("longer than 1048576 bytes (1 MB)"), std::string::npos) << err;
  }
}

TEST_F(OutputErrorTest, ActionsNamingAFolderAreRefused) {
  std::string err;
  EXPECT_EQ(Cli({"run", "--actions", "DIR", "DIR"}, {.output_file = "/dev/null"}, err), 2);
  EXPECT_NE(err.find("cannot read actions"), std::string::npos) << err;
  EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
}

}  // namespace
}  // namespace tsuzuri
