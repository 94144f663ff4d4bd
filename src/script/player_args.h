// SPDX-License-Identifier: MIT
#pragma once
// What every player takes from its command line: the author's start options
// and the story folder (the options themselves are parsed in the programs).

#include <cstdint>
#include <string>
#include <vector>

#include "core/shell/player.h"

namespace tsuzuri::script {

// Exit status of a command line, or an action, that cannot apply or be read.
inline constexpr int kUsageStatus = 2;

struct PlayerArgs {
  int start = 1;
  std::vector<std::string> sets;  // NAME=VALUE
  std::string dir = ".";
};

// Call only on arguments the options have checked.
shell::StartOptions MakeStartOptions(const PlayerArgs& args);

// msg.txt in any letter case, as the story's own lookup finds it.
bool IsMsgFileName(const std::string& name);

// The folder of a story given as its folder or as its msg.txt (in any case);
// any other path as it stands.
std::string StoryDirOf(const std::string& path);

// Makes StoryDirOf(DIR) the working directory, where the story's files are
// looked up.
// False, with a message on stderr naming program, when it cannot.
bool EnterStoryDir(const PlayerArgs& args, const std::string& program);

}  // namespace tsuzuri::script
