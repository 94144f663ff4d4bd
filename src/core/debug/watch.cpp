// SPDX-License-Identifier: MIT
#include "core/debug/watch.h"

#include "core/calc/scan.h"

namespace tsuzuri::debug {

namespace {

// Each refresh reads the probe names afresh from the host and keeps nothing in between. The range
// test comes first, so no index outside the named cells reaches vars.
Text ProbeValue(const Text& name, const calc::Vars& vars) {
  if (name.empty()) return u"SPACE";
  int index = calc::VarIndex(name);
  if (index < 0 || index >= calc::kNamedCells) return u"ERROR!";
  return DecimalText(vars[index]);
}

}  // namespace

void RefreshWatch(platform::Host& host, const calc::Vars& vars) {
  for (int probe = 0; probe < kProbes; ++probe) {
    host.SetValueBox(probe, ProbeValue(host.NameBox(probe), vars));
  }
}

}  // namespace tsuzuri::debug
