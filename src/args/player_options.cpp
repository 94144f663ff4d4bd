// SPDX-License-Identifier: MIT
#include "args/player_options.h"

#include <string>

#include "args/usage_error.h"
#include "script/set_option.h"

namespace tsuzuri::args {

// Declares the command-line options that players share, wiring each one to a variable the caller
// passes by reference and to the check that judges its text. The start options fill one
// PlayerArgs, while the two run limits are added by functions of their own, so a program can take
// just those it needs.
void AddPlayerOptions(Command cmd, script::PlayerArgs& args) {
  cmd.AddOption("--start", args.start, "Record to start from instead of 1")
      .TypeName("N")
      .Check(RecordNumberCheck());
  // Each --set takes one value, so a folder written after it is left for DIR.
  cmd.AddOption("--set", args.sets, "Set a story variable before the first page (repeatable)")
      .TypeName("NAME=VALUE")
      .AllowExtraArgs(false)
      .Check(SetOptionValidator());
  cmd.AddOption("DIR", args.dir,
                "Story folder holding msg.txt, that msg.txt, or a story source (*.src, "
                "packed in memory) (default: the current folder)")
      .TypeName("");
}

void AddRunawayOption(Command cmd, double& seconds) {
  cmd.AddOption("--runaway-after", seconds,
                "Seconds a run may go on without stopping before the next action is taken "
                "inside it, where only close applies (default 10; 0: never)")
      .TypeName("SECONDS")
      .Check(SecondsCheck());
}

// Transform, not Check, because the validator rewrites "64MiB" to plain digits that a uint64_t can
// take.
void AddMaxOutputOption(Command cmd, uint64_t& bytes) {
  cmd.AddOption("--max-output", bytes,
                "Most bytes of events a run writes; past it the run stops with status 1 "
                "(default 64MiB; units: kB, MB, KiB, MiB, GiB...; 0: no limit)")
      .TypeName("BYTES")
      .Transform(ByteSizeCheck());
}

// An empty error means the text is accepted.
Validator SetOptionValidator() {
  return Validator([](std::string& arg) { return script::ParseSetOption(arg).error; });
}

}  // namespace tsuzuri::args
