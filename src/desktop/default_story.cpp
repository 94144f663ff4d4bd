// SPDX-License-Identifier: MIT
#include "desktop/default_story.h"

#include <filesystem>
#include <system_error>

#include "modules/module_path.h"
#include "script/player_args.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

// A regular file named msg.txt in any case, as `tsuzuri DIR` would play.
bool HoldsStory(const fs::path& dir) {
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    std::error_code type_error;
    if (script::IsMsgFileName(it->path().filename().string()) && it->is_regular_file(type_error)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string DefaultStoryDir() {
  if (HoldsStory(".")) return ".";
  const fs::path bin = modules::ExecutableDir();
  if (bin.empty()) return ".";
  for (const fs::path& demo : {bin.parent_path() / "share" / "tsuzuri" / "demo",
                               bin.parent_path().parent_path() / "examples" / "demo"}) {
    if (HoldsStory(demo)) return demo.string();
  }
  return ".";
}

}  // namespace tsuzuri::desktop
