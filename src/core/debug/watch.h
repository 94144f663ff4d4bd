// SPDX-License-Identifier: MIT
#pragma once
// The refresh of the seven probes of DebugForm.

#include "core/calc/vars.h"
#include "core/platform/host.h"

namespace tsuzuri::debug {

inline constexpr int kProbes = 7;

// Writes each probe's value box from its name box: "SPACE" for an empty
// name, the cell's decimal value, or "ERROR!" for an index outside the named
// cells. VarIndex errors (FatalError) are not caught.
void RefreshWatch(platform::Host& host, const calc::Vars& vars);

}  // namespace tsuzuri::debug
