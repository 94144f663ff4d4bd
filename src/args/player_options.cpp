// SPDX-License-Identifier: MIT
#include "args/player_options.h"

#include <string>

#include "args/usage_error.h"
#include "script/set_option.h"

namespace tsuzuri::args {

void AddPlayerOptions(CLI::App& cmd, script::PlayerArgs& args) {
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

CLI::Validator SetOptionValidator() {
  return CLI::Validator([](std::string& arg) { return script::ParseSetOption(arg).error; }, "");
}

}  // namespace tsuzuri::args
