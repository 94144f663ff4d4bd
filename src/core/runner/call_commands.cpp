// SPDX-License-Identifier: MIT
#include <limits>

#include "core/calc/eval_stmt.h"
#include "core/calc/scan.h"
#include "core/choice/build_choices.h"
#include "core/error.h"
#include "core/media/arg_scan.h"
#include "core/media/channel.h"
#include "core/media/picture.h"
#include "core/runner/commands.h"

namespace tsuzuri::runner {

namespace {

// 1-based position of the first terminator at or after from, or L + 1 when
// T ends first (the collected text then runs to the end of T).
int32_t FindFrom(const Run& run, int32_t from, char16_t terminator) {
  int32_t pos = from;
  while (pos <= run.L && run.t[pos - 1] != terminator) ++pos;
  return pos;
}

// Positions from to to_excl - 1 of T, then the space that closes a statement.
Text Statement(const Run& run, int32_t from, int32_t to_excl) {
  Text stmt;
  if (from <= run.L) stmt = TextView(run.t).substr(from - 1, to_excl - from);
  stmt += u' ';
  return stmt;
}

int16_t JumpRecord(TextView digits) {
  int32_t n = calc::ParseNum(digits);
  if (n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max()) {
    throw FatalError(QuotedReport(kOverflowMessage, digits));
  }
  return static_cast<int16_t>(n);
}

int16_t ModeOf(int32_t letter) {
  switch (letter) {
    case u'P':
      return media::kModePlay;
    case u'S':
      return media::kModePause;
    case u'R':
      return media::kModeResume;
    default:
      return -1;
  }
}

using ChannelFn = void (*)(platform::Host&, Globals&, TextView, int16_t);

// An unknown mode letter is consumed and nothing is called: the name that
// follows then runs as ordinary text.
Flow ChannelCommand(Env& env, Run& run, ChannelFn play) {
  run.out.clear();
  ++run.p;
  int16_t mode = ModeOf(run.At(run.p + 1));
  if (mode < 0) return Flow::kGoOn;
  TextView arg = run.From(run.p + 2);
  play(env.host, env.globals, media::ArgName(arg), mode);
  run.p += media::ArgSkip(arg);
  return Flow::kGoOn;
}

// The branch of a conditional: the walk that starts after the condition's
// comma with counter 0 (first branch) or 1 (second branch). A text that ends
// before the wanted branch begins gives the empty branch, never the other one.
Text CollectBranch(const Run& run, int32_t from, int counter) {
  Text collected;
  for (int32_t pos = from; pos <= run.L; ++pos) {
    char16_t c = run.t[pos - 1];
    if (c == u',' && counter <= 0) return collected;
    if (c == u',') {
      --counter;
      collected.clear();
    } else {
      collected += c;
    }
  }
  return counter > 0 ? Text() : collected;
}

}  // namespace

Flow ShowWatchWindow(Env& env, Run& run) {
  run.out.clear();
  env.watch_shown = true;
  env.host.ShowWatch();
  return Flow::kGoOn;
}

Flow Picture(Env& env, Run& run) {
  run.out.clear();
  TextView arg = run.From(run.p + 2);
  media::ShowPicture(env.host, env.globals, media::ArgName(arg));
  run.p += media::ArgSkip(arg);
  return Flow::kGoOn;
}

// With nothing offered the run stops here rather than go on with older
// pending text, which may lead straight back to the same block.
Flow Choice(Env& env, Run& run) {
  run.out.clear();
  env.choice.run_traces = run.trace;
  bool chosen =
      choice::BuildChoices(env.host, env.choice, env.vars, env.page.MSG, run.From(run.p + 1));
  if (!chosen) return Flow::kStop;
  run.Replace(env.page.TBuf);
  return Flow::kGoOn;
}

Flow Jump(Env& env, Run& run) {
  int16_t n = JumpRecord(run.From(run.p + 2));
  run.Replace(env.records.ReadRec(env.globals.MsgPath, n));
  run.out.clear();
  return Flow::kGoOn;
}

Flow Music(Env& env, Run& run) { return ChannelCommand(env, run, media::PlayMidi); }

Flow Sound(Env& env, Run& run) { return ChannelCommand(env, run, media::PlayWave); }

// Leaves p on the "]" (past the end of T when it is missing).
Flow Calculation(Env& env, Run& run) {
  int32_t close = FindFrom(run, run.p + 2, u']');
  calc::EvalStmt(Statement(run, run.p + 2, close), env.vars);
  run.out.clear();
  run.p = close - 1;
  return Flow::kGoOn;
}

Flow Conditional(Env& env, Run& run) {
  int32_t comma = FindFrom(run, run.p + 2, u',');
  int32_t r = calc::EvalStmt(Statement(run, run.p + 2, comma), env.vars);
  run.Replace(CollectBranch(run, comma + 1, r == -1 ? 0 : 1));
  run.out.clear();
  return Flow::kGoOn;
}

}  // namespace tsuzuri::runner
