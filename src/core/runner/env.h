// SPDX-License-Identifier: MIT
#pragma once
// Everything a run reaches: the host, the records and the core's state.

#include "core/calc/vars.h"
#include "core/choice/choice_state.h"
#include "core/globals.h"
#include "core/platform/host.h"
#include "core/runner/page.h"
#include "core/store/record_file.h"

namespace tsuzuri::runner {

struct Env {
  platform::Host& host;
  store::RecordSource& records;
  Globals& globals;
  Page& page;
  calc::Vars& vars;
  choice::ChoiceState& choice;
  bool& watch_shown;
};

}  // namespace tsuzuri::runner
