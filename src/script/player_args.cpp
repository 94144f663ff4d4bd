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
#include "script/usage_error.h"

namespace tsuzuri::script {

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

void AddPlayerOptions(CLI::App& cmd, PlayerArgs& args) {
  cmd.add_option("--start", args.start, "Record to start from instead of 1")
      ->type_name("N")
      ->check(RecordNumberCheck());
  cmd.add_option("--set", args.sets, "Set a story variable before the first page (repeatable)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false)
      ->check(SetOptionValidator());
  cmd.add_option("DIR", args.dir,
                 "Story folder holding msg.txt, that msg.txt, or a story source (*.src, "
                 "packed in memory) (default: the current folder)")
      ->type_name("");
}

void AddRunawayOption(CLI::App& cmd, double& seconds) {
  cmd.add_option("--runaway-after", seconds,
                 "Seconds a run may go on without stopping before the next action is taken "
                 "inside it, where only close applies (default 10; 0: never)")
      ->type_name("SECONDS")
      ->check(SecondsCheck());
}

void AddMaxOutputOption(CLI::App& cmd, uint64_t& bytes) {
  cmd.add_option("--max-output", bytes,
                 "Most bytes of events a run writes; past it the run stops with status 1 "
                 "(default 64MiB; units: kB, MB, KiB, MiB, GiB...; 0: no limit)")
      ->type_name("BYTES")
      ->transform(ByteSizeCheck());
}

shell::StartOptions MakeStartOptions(const PlayerArgs& args) {
  shell::StartOptions options;
  options.start_record = static_cast<int16_t>(args.start);
  for (const std::string& set : args.sets) options.sets.push_back(ParseSetOption(set));
  return options;
}

std::string StoryDirOf(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return path;
  const std::filesystem::path file(path);
  if (!IsStoryFileName(file.filename().string())) return path;
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

bool EnterStoryDir(const PlayerArgs& args, const std::string& program) {
  const std::string dir = StoryDirOf(args.dir);
  if (::chdir(dir.c_str()) == 0) return true;
  std::cerr << program << ": cannot enter " << args.dir << ": " << std::strerror(errno) << '\n';
  return false;
}

}  // namespace tsuzuri::script
