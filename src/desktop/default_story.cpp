// SPDX-License-Identifier: MIT
#include "desktop/default_story.h"

#include <filesystem>
#include <system_error>

#include "desktop/story_list.h"
#include "modules/module_path.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

// Chooses the story folder for a player given none: the current folder if it holds a story, else
// the first demo folder that does, else the current folder anyway.
bool HoldsStory(const fs::path& dir) { return HoldsMsgTxt(dir.string()); }

}  // namespace

bool StoryHere() { return HoldsStory("."); }

std::string DemoDir() {
  const fs::path bin = modules::ExecutableDir();
  if (bin.empty()) return "";
  // With the program in /w/build/bin, these are /w/build/share/tsuzuri/demo and /w/examples/demo,
  // tried in that order.
  for (const fs::path& demo : {bin.parent_path() / "share" / "tsuzuri" / "demo",
                               bin.parent_path().parent_path() / "examples" / "demo"}) {
    if (HoldsStory(demo)) return demo.string();
  }
  return "";
}

std::string DefaultStoryDir() {
  if (StoryHere()) return ".";
  const std::string demo = DemoDir();
  return demo.empty() ? "." : demo;
}

}  // namespace tsuzuri::desktop
