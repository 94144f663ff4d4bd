// SPDX-License-Identifier: MIT
#pragma once
// Start-up values of the settings every subsystem reads.

#include "core/globals.h"

namespace tsuzuri::shell {

void InitGlobals(Globals& globals);

}  // namespace tsuzuri::shell
