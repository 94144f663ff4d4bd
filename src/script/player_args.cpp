// SPDX-License-Identifier: MIT
#include "script/player_args.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "script/set_option.h"

namespace tsuzuri::script {

// Turns the checked command line of a player into its start options and its working directory.
// EnterStoryDir lets StoryDirOf reduce a story file to its folder, then changes the directory of
// the whole process, so relative paths used afterwards start from there.
bool IsMsgFileName(const std::string& name) {
  constexpr std::string_view kName = "msg.txt";
  return name.size() == kName.size() &&
         std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

namespace {

// msg.txt, or a story source that the player packs in memory.
bool IsStoryFileName(const std::string& name) {
  return name.ends_with(".src") || IsMsgFileName(name);
}

}  // namespace

shell::StartOptions MakeStartOptions(const PlayerArgs& args) {
  shell::StartOptions options;
  // Needs a start that fits 16 bits: 40000 would become -25536.
  options.start_record = static_cast<int16_t>(args.start);
  for (const std::string& set : args.sets) options.sets.push_back(ParseSetOption(set).value);
  return options;
}

std::string StoryDirOf(const std::string& path) {
  std::error_code error;
  // Asked before the name is looked at, so a folder that is itself called story.src is entered,
  // not its parent.
  if (std::filesystem::is_directory(path, error)) return path;
  const std::filesystem::path file(path);
  if (!IsStoryFileName(file.filename().string())) return path;
  const std::filesystem::path parent = file.parent_path();
  // A bare msg.txt has an empty parent, which chdir would refuse.
  return parent.empty() ? std::string(".") : parent.string();
}

bool EnterStoryDir(const PlayerArgs& args, const std::string& program) {
  const std::string dir = StoryDirOf(args.dir);
  if (::chdir(dir.c_str()) == 0) return true;
  std::cerr << program << ": cannot enter " << args.dir << ": " << std::strerror(errno) << '\n';
  return false;
}

}  // namespace tsuzuri::script
