// SPDX-License-Identifier: MIT
#pragma once
// The interpreter of script text.

#include "core/runner/env.h"
#include "core/text.h"

namespace tsuzuri::runner {

// Runs text on a copy until it is used up or a page break parks the rest in
// TBuf, then refreshes Form1 once. The end command ends the program from
// inside (host.EndProgram). FatalError from commands is not caught.
void RunText(Env& env, TextView text);

// Goes on as the run of a choice goes on once its decision has put the body
// in TBuf: the choice's own step ends (its trace box when trace), then TBuf
// runs as RunText runs it.
void RunAfterChoice(Env& env, bool trace);

}  // namespace tsuzuri::runner
