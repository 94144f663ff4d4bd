// SPDX-License-Identifier: MIT
#pragma once
// The command-line options every player shares, in the programs' own parser:
// the author's start options, the story folder and the run's limits.

#include <cstdint>

#include "args/command.h"
#include "script/player_args.h"

namespace tsuzuri::args {

// --start N, --set NAME=VALUE (repeatable) and the optional DIR.
void AddPlayerOptions(Command cmd, script::PlayerArgs& args);

// --runaway-after SECONDS: how long a run may go on without stopping before
// the next action is taken inside it, where only close applies (0: never).
void AddRunawayOption(Command cmd, double& seconds);

// --max-output BYTES: the most bytes of events a run writes before it is
// stopped with an error; a number, or one with a unit (64MiB, 500kB); 0: no limit.
void AddMaxOutputOption(Command cmd, uint64_t& bytes);

// A check that accepts exactly what script::ParseSetOption accepts.
Validator SetOptionValidator();

}  // namespace tsuzuri::args
