// SPDX-License-Identifier: MIT
#include "core/runner/commands.h"

namespace tsuzuri::runner {

// The step that turns tracing on shows a box itself, with an empty last line.
Flow TraceOn(Env&, Run& run) {
  run.trace = true;
  run.out.clear();
  return Flow::kGoOn;
}

Flow LineBreak(Env&, Run& run) {
  run.out.assign(1, kCarriageReturn);
  return Flow::kGoOn;
}

// Parks the rest of T in TBuf; the page itself is kept.
Flow PageBreak(Env& env, Run& run) {
  env.page.TBuf = Text(run.From(run.p + 2));
  env.page.tbuf_visible = true;
  env.host.SetPendingVisible(true);
  return Flow::kStop;
}

Flow ClearPage(Env& env, Run& run) {
  env.page.MSG.clear();
  env.host.PageCleared();
  run.out.clear();
  return Flow::kGoOn;
}

// At once: no refresh, none of the closing steps.
Flow EndProgram(Env& env, Run&) {
  env.host.EndProgram(platform::ExitWhy::kEnd, 0);
  return Flow::kStop;  // never reached with a host that keeps its promise
}

}  // namespace tsuzuri::runner
