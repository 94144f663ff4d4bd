// SPDX-License-Identifier: MIT
#pragma once
// The backslash commands. Each starts with the letter at position p + 1 and
// the output set to "\"; it leaves p on the last character it consumed.

#include "core/runner/env.h"
#include "core/runner/run_state.h"

namespace tsuzuri::runner {

enum class Flow { kGoOn, kStop };

using CommandFn = Flow (*)(Env& env, Run& run);

// What a command does, for tools that read a script without running it.
enum class CommandKind {
  kTrace,
  kWatch,
  kLineBreak,
  kPageBreak,
  kClearPage,
  kPicture,
  kChoice,
  kJump,
  kMusic,
  kSound,
  kCalculation,
  kConditional,
  kEnd,
};

struct Command {
  char16_t letter;
  CommandFn run;
  CommandKind kind;
};

// The commands in the order their letters are tested.
inline constexpr int kCommandCount = 17;
extern const Command kCommandTable[kCommandCount];

// The command of letter (kNoChar matches none), nullptr when none.
const Command* FindCommand(int32_t letter);

// The page commands.
Flow TraceOn(Env& env, Run& run);
Flow LineBreak(Env& env, Run& run);
Flow PageBreak(Env& env, Run& run);
Flow ClearPage(Env& env, Run& run);
Flow EndProgram(Env& env, Run& run);

// The commands that call other subsystems.
Flow ShowWatchWindow(Env& env, Run& run);
Flow Picture(Env& env, Run& run);
Flow Choice(Env& env, Run& run);
Flow Jump(Env& env, Run& run);
Flow Music(Env& env, Run& run);
Flow Sound(Env& env, Run& run);
Flow Calculation(Env& env, Run& run);
Flow Conditional(Env& env, Run& run);

}  // namespace tsuzuri::runner
