// SPDX-License-Identifier: MIT
#pragma once
// The window design's sizes and places, in twips, shared by the core's
// placement, every host and the desktop's layout tables.

#include "core/platform/host.h"

namespace tsuzuri::platform {

// Client areas.
inline constexpr Size kMainClient{6510, 5970};    // Form1
inline constexpr Size kChoiceClient{3630, 4365};  // SelectForm
inline constexpr Size kWatchClient{11880, 1410};  // DebugForm

// Where Form1 stands until its first Activate places it.
inline constexpr Place kMainDesignPlace{2100, 1710};
// Where SelectForm stands before the decision places it.
inline constexpr Place kChoiceDesignPlace{3225, 1710};

// The screen of hosts that have none (headless, terminal): 800x600 pixels.
inline constexpr Size kStandInScreen{12000, 9000};

}  // namespace tsuzuri::platform
