// SPDX-License-Identifier: MIT
#include "desktop/default_story.h"

#include <filesystem>
#include <system_error>

#include "modules/module_path.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

bool HoldsStory(const fs::path& dir) {
  std::error_code error;
  // The error_code overload answers false for a missing or unreadable path instead of throwing.
  return fs::is_regular_file(dir / "msg.txt", error);
}

}  // namespace

std::string DefaultStoryDir() {
  if (HoldsStory(".")) return ".";
  const fs::path bin = modules::ExecutableDir();
  if (bin.empty()) return ".";
  // With bin at /usr/bin the first candidate is /usr/share/tsuzuri/demo; with bin at
  // /work/build/bin the second is /work/examples/demo.
  for (const fs::path& demo : {bin.parent_path() / "share" / "tsuzuri" / "demo",
                               bin.parent_path().parent_path() / "examples" / "demo"}) {
    if (HoldsStory(demo)) return demo.string();
  }
  return ".";
}

}  // namespace tsuzuri::desktop
