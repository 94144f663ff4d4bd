// SPDX-License-Identifier: MIT
#include "core/runner/run_text.h"

#include "core/runner/commands.h"
#include "core/runner/run_state.h"

namespace tsuzuri::runner {

namespace {

// The trace box: the whole of T, a carriage return, the step's output. The
// page under it is shown first.
void TraceBox(Env& env, const Run& run, TextView out) {
  Text box = run.t;
  box += kCarriageReturn;
  box += out;
  env.host.ShowPage(env.page.MSG);
  env.host.ShowMessageBox(box);
}

void Emit(Env& env, const Run& run, TextView out) {
  env.page.MSG += out;
  if (run.trace) TraceBox(env, run, out);
}

// A backslash and its letter, consumed as one step.
Flow CommandStep(Env& env, Run& run) {
  ++run.p;
  run.out.assign(1, kBackslash);
  if (const Command* command = FindCommand(run.At(run.p + 1))) {
    if (command->run(env, run) == Flow::kStop) return Flow::kStop;
  }
  Emit(env, run, run.out);
  return Flow::kGoOn;
}

// One step on position p + 1. A carriage return is dropped unseen, without
// a trace box; a position past the end yields the empty output.
Flow Step(Env& env, Run& run) {
  if (run.p >= run.L) {
    Emit(env, run, TextView());
    return Flow::kGoOn;
  }
  char16_t c = run.t[run.p];
  if (c == kCarriageReturn) return Flow::kGoOn;
  if (c == kBackslash) return CommandStep(env, run);
  env.page.MSG += c;
  if (run.trace) TraceBox(env, run, TextView(&c, 1));
  return Flow::kGoOn;
}

// Steps between two calls of host.Poll, so that a run that never stops
// (a record that jumps to itself) still lets the reader close the window.
// Small, as a step may read a record: the host's Poll is a clock check.
constexpr uint32_t kPollEvery = 64;

// Steps on from the cursor until the text is used up or a step stops.
void RunOn(Env& env, Run& run) {
  uint32_t steps = 0;
  while (Step(env, run) == Flow::kGoOn && run.p + 1 < run.L) {
    ++run.p;
    if (++steps % kPollEvery == 0) env.host.Poll();
  }
}

}  // namespace

void RunText(Env& env, TextView text) {
  Run run;
  run.t = Text(text);
  run.L = static_cast<int32_t>(run.t.size());
  RunOn(env, run);
  env.host.Refresh(env.page.MSG, env.page.TBuf);
}

void RunAfterChoice(Env& env, bool trace) {
  Run run;
  run.trace = trace;
  run.Replace(env.page.TBuf);
  Emit(env, run, TextView());
  if (run.p + 1 < run.L) {
    ++run.p;
    RunOn(env, run);
  }
  env.host.Refresh(env.page.MSG, env.page.TBuf);
}

}  // namespace tsuzuri::runner
