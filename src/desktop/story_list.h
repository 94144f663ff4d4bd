// SPDX-License-Identifier: MIT
#pragma once
// The stories a reader can open from the start screen, a drop or the open
// dialog: what counts as one, the installed ones and the recent ones.

#include <cstddef>
#include <string>
#include <vector>

namespace tsuzuri::desktop {

// The most stories the recent list keeps, newest first.
inline constexpr size_t kMaxRecentStories = 10;

// path made absolute from the working folder, with no "." or ".." and no
// slash at the end, so one story is one entry of the recent list.
std::string AbsoluteStoryPath(const std::string& path);

// A folder, a regular file named msg.txt in any letter case, or a regular
// *.src file: what the player takes as DIR. Whether it plays is the
// player's own check; this one only keeps other files out.
bool LooksLikeStory(const std::string& path);

// A folder holding a regular file named msg.txt in any letter case.
bool HoldsMsgTxt(const std::string& dir);

// A folder holding msg.txt (in any case) or a story source (*.src).
bool HoldsStoryFiles(const std::string& dir);

// The folders the installed stories are kept in: $XDG_DATA_HOME/tsuzuri/stories
// (or ~/.local/share/...), then <prefix>/share/tsuzuri/stories beside the program.
std::vector<std::string> StoryShelves();

// Each folder under the shelves that holds a story, by name within a shelf,
// then the demo when there is one; a folder seen twice is listed once.
std::vector<std::string> InstalledStories(const std::vector<std::string>& shelves,
                                          const std::string& demo);

// recent with path put first (any older entry for it dropped), cut to
// kMaxRecentStories. A path the settings file cannot hold as one line
// (empty, relative, with a control character or blanks at either end)
// leaves recent as it was.
std::vector<std::string> WithRecent(std::vector<std::string> recent, const std::string& path);

// The entries of recent that still name something a reader can open.
std::vector<std::string> StillThere(const std::vector<std::string>& recent);

}  // namespace tsuzuri::desktop
