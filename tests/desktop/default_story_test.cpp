// SPDX-License-Identifier: MIT
// Started with no folder, the player plays the current folder when it holds
// a story, whatever the case of its msg.txt, and the demo otherwise.

#include "desktop/default_story.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tsuzuri::desktop {
namespace {

namespace fs = std::filesystem;

TEST(DefaultStoryTest, TheCurrentFolderWhenItHoldsMsgTxtInAnyCase) {
  struct Case {
    const char* name;
    bool folder;  // a folder of that name, not a file
    bool plays_here;
  };
  const Case kCases[] = {
      {"msg.txt", false, true},    {"MSG.TXT", false, true},      {"Msg.Txt", false, true},
      {"MSG.TXT", true, false},    {"msg.txt.bak", false, false}, {"msg.tx", false, false},
      {"story.src", false, false},
  };
  const fs::path was = fs::current_path();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + (c.folder ? " (a folder)" : ""));
    const tsuzuri::testing::TempDir dir;
    if (c.folder) {
      fs::create_directory(dir.Root() / c.name);
    } else {
      dir.Write(c.name, "");
    }
    fs::current_path(dir.Root());
    const std::string story = DefaultStoryDir();
    fs::current_path(was);
    EXPECT_EQ(story == ".", c.plays_here) << story;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop
