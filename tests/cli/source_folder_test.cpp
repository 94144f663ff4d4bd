// SPDX-License-Identifier: MIT
// A story folder that holds only its source plays with every command, packed
// in memory and never written; and the story tests say when msg.txt is older
// than its source.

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

struct CommandCase {
  const char* name;
  std::vector<std::string> args;  // before the story folder
  std::string input;
  const char* shows;  // in the output
};

class SourceFolder : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    // Two files: story.src is the story, the chapter beside it is not.
    dir_.Write("story.src", "@include chapter.src\n@end\n終わり\\E\n");
    dir_.Write("chapter.src", "はじめの頁\\P\\#{@end}\n");
    fs::create_directories(dir_.Path("tests/reads"));
    dir_.Write("tests/reads/actions", "expect page \"はじめの頁\"\nnext\n");
  }

  testing::TempDir dir_;
};

TEST_P(SourceFolder, PlaysTheSourceAndWritesNothing) {
  const CommandCase& c = GetParam();
  std::vector<std::string> args{TSUZURI_CLI};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(dir_.Path());
  testing::ProcessResult result = testing::RunProcess(args, c.input);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.out, HasSubstr(c.shows));
  EXPECT_FALSE(fs::exists(dir_.Path("msg.txt")));
}

INSTANTIATE_TEST_SUITE_P(Commands, SourceFolder,
                         ::testing::Values(CommandCase{"run", {"run"}, "", "はじめの頁"},
                                           CommandCase{
                                               "play", {"play", "--no-audio"}, "", "はじめの頁"},
                                           CommandCase{"test", {"test"}, "", "PASS reads"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A msg.txt that cannot be read is the story all the same: its fault is reported,
// not covered up by playing the source beside it.
TEST(SourceFolderWithBrokenMsg, ReportsTheMsgTxtItCannotOpen) {
  testing::TempDir dir;
  dir.Write("story.src", "頁\\E\n");
  fs::create_symlink("nowhere.txt", dir.Path("msg.txt"));
  testing::ProcessResult result = testing::RunProcess({TSUZURI_CLI, "run", dir.Path()});
  EXPECT_NE(result.status, 0);
  EXPECT_THAT(result.out, ::testing::Not(HasSubstr("頁")));
}

// An author inserts a record at the top of a story that jumps by name: every
// jump still reaches its text, and lint and the story tests stay green.
TEST(NamedStory, ARecordInsertedAtTheTopKeepsLintAndTestsGreen) {
  testing::TempDir dir;
  const std::string story =
      "港に着いた。\\P\\?%洞窟へ,%村へ@(\\#{@cave})@(\\#{@village})@\n"
      "@cave\n洞窟は暗い。\\P\\#{@village}\n"
      "@village\n村に戻った。\\E\n";
  dir.Write("story.src", story);
  fs::create_directories(dir.Path("tests/cave"));
  dir.Write("tests/cave/actions",
            "next until choice\nchoose \"洞窟へ\"\nexpect record cave\n"
            "expect page \"洞窟は暗い。\"\nnext\nexpect record village\n");
  auto green = [&] {
    testing::ProcessResult lint = testing::RunProcess({TSUZURI_CLI, "lint", dir.Path()});
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_EQ(lint.out, "");
    testing::ProcessResult test = testing::RunProcess({TSUZURI_CLI, "test", dir.Path()});
    EXPECT_EQ(test.out, "PASS cave\n1 passed, 0 failed\n") << test.err;
  };
  green();
  // The new opening names the old first record, which a name now carries.
  dir.Write("story.src", "序章。\\P\\#{@start}\n@start\n" + story);
  green();
  testing::ProcessResult moved = testing::RunProcess(
      {TSUZURI_CLI, "run", "--actions", dir.Path("tests/cave/actions"), dir.Path()});
  EXPECT_THAT(moved.out, HasSubstr("\"record\":3,\"page\":\"序章。港に着いた。洞窟は暗い。\""));
}

TEST(StaleStoryTests, TestSaysWhenTheSourceIsNewerThanMsgTxt) {
  testing::TempDir dir;
  dir.Write("story.src", "古い題\\E\n");
  fs::create_directories(dir.Path("tests/title"));
  dir.Write("tests/title/actions", "expect page \"古い題\"\n");
  ASSERT_EQ(testing::RunProcess({TSUZURI_CLI, "pack", dir.Path("story.src")}).status, 0);
  testing::ProcessResult fresh = testing::RunProcess({TSUZURI_CLI, "test", dir.Path()});
  EXPECT_EQ(fresh.status, 0);
  EXPECT_THAT(fresh.err, ::testing::Not(HasSubstr("stale-source")));

  // The caption is renamed in the source but not packed: the tests play the old records.
  dir.Write("story.src", "新しい題\\E\n");
  fs::last_write_time(dir.Path("story.src"),
                      fs::last_write_time(dir.Path("msg.txt")) + std::chrono::seconds(5));
  testing::ProcessResult stale = testing::RunProcess({TSUZURI_CLI, "test", dir.Path()});
  EXPECT_THAT(stale.err, HasSubstr("story.src is newer than " + dir.Path("msg.txt") +
                                   ": the tests play the older records"));
  EXPECT_THAT(stale.err, HasSubstr("[stale-source]"));
}

}  // namespace
}  // namespace tsuzuri
