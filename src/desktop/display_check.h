// SPDX-License-Identifier: MIT
#pragma once
// Whether the player can open windows at all, asked before Qt is started:
// Qt without a display aborts with advice that does not help.

namespace tsuzuri::desktop {

inline constexpr char kNoDisplayMessage[] =
    "tsuzuri: no display (DISPLAY/WAYLAND_DISPLAY unset or unreachable); "
    "try tsuzuri-cli play DIR";
inline constexpr int kNoDisplayStatus = 2;

// True for a QT_QPA_PLATFORM that needs no display (offscreen, minimal, ...);
// otherwise true when a Wayland compositor or an X server answers.
bool DisplayReachable();

}  // namespace tsuzuri::desktop
