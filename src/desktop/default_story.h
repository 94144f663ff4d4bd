// SPDX-License-Identifier: MIT
#pragma once
// The story a player started with no folder plays: a menu starts it in the
// home folder, where there is no msg.txt, and a reader expects the demo.

#include <string>

namespace tsuzuri::desktop {

// True when the current folder holds msg.txt in any letter case.
bool StoryHere();

// The installed demo (<prefix>/share/tsuzuri/demo beside <prefix>/bin, or a
// build tree's examples/demo), or empty when there is none.
std::string DemoDir();

// The installed demo (<prefix>/share/tsuzuri/demo beside <prefix>/bin, or a
// build tree's examples/demo) when the current folder has no msg.txt (in any
// letter case); else the current folder, ".".
std::string DefaultStoryDir();

}  // namespace tsuzuri::desktop
