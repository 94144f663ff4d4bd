// SPDX-License-Identifier: MIT
// tsuzuri-cli's commands on outputs that fail and inputs that never end: a
// failed write is an error (never a cut-off output reported as success), an
// endless input line is refused instead of filling memory.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "story_dir_test.h"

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

  // Runs tsuzuri-cli ARGS (a shell fragment, where DIR is the story folder)
  // with a time limit; its status, and stderr in err.
  int Cli(std::string args, const std::string& redirect, std::string& err) {
    for (size_t at; (at = args.find("DIR")) != std::string::npos;) {
      args.replace(at, 3, "'" + dir_.string() + "'");
    }
    std::string command = "timeout 20 " + std::string(TSUZURI_CLI) + " " + args + " " +
                          redirect + " 2>'" + (dir_ / "err").string() + "'";
    int raw = std::system(command.c_str());
    err = ReadBytes(dir_ / "err");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

TEST_F(OutputErrorTest, AFailedWriteToStandardOutputIsReportedWithStatus1) {
  const char* kCommands[] = {
      "unpack DIR/msg.txt",
      "pack DIR/story.src -o -",
      "run DIR",
      "graph DIR",
      "lint --json DIR",
      "eval -- 'AB+1=AB'",
      "count DIR",
  };
  for (const char* args : kCommands) {
    SCOPED_TRACE(args);
    std::string err;
    // The command itself is sound: only the output fails.
    ASSERT_EQ(Cli(args, ">'" + (dir_ / "out").string() + "'", err), 0) << err;
    EXPECT_FALSE(ReadBytes(dir_ / "out").empty());
    EXPECT_EQ(Cli(args, ">/dev/full", err), 1);
    EXPECT_NE(err.find("tsuzuri-cli: cannot write standard output: No space left on device"),
              std::string::npos)
        << err;
  }
}

TEST_F(OutputErrorTest, AnEndlessInputLineIsRefused) {
  const char* kCommands[] = {
      "run --actions /dev/zero DIR",
      "run --actions - DIR </dev/zero",
      "play --no-audio DIR </dev/zero",
  };
  for (const char* args : kCommands) {
    SCOPED_TRACE(args);
    std::string err;
    EXPECT_EQ(Cli(args, ">/dev/null", err), 2);
    EXPECT_NE(err.find("longer than 1048576 bytes (1 MB)"), std::string::npos) << err;
  }
}

TEST_F(OutputErrorTest, ActionsNamingAFolderAreRefused) {
  std::string err;
  EXPECT_EQ(Cli("run --actions DIR DIR", ">/dev/null", err), 2);
  EXPECT_NE(err.find("cannot read actions"), std::string::npos) << err;
  EXPECT_NE(err.find("is a folder"), std::string::npos) << err;
}

}  // namespace
}  // namespace tsuzuri
