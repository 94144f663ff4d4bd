#include "script/player_args.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "script/set_option.h"

namespace tsuzuri::script {

void AddPlayerOptions(CLI::App& cmd, PlayerArgs& args) {
  cmd.add_option("--start", args.start, "Record to start from instead of 1")
      ->check(CLI::Range(1, 32767));
  cmd.add_option("--set", args.sets, "Set a story variable before the first page (repeatable)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false)
      ->check(SetOptionValidator());
  cmd.add_option("DIR", args.dir, "Story folder holding msg.txt (default: the current folder)");
}

shell::StartOptions MakeStartOptions(const PlayerArgs& args) {
  shell::StartOptions options;
  options.start_record = static_cast<int16_t>(args.start);
  for (const std::string& set : args.sets) options.sets.push_back(ParseSetOption(set));
  return options;
}

bool EnterStoryDir(const PlayerArgs& args, const std::string& program) {
  if (::chdir(args.dir.c_str()) == 0) return true;
  std::cerr << program << ": cannot enter " << args.dir << ": " << std::strerror(errno) << '\n';
  return false;
}

}  // namespace tsuzuri::script
