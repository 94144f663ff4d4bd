// SPDX-License-Identifier: MIT
#pragma once
// The one font family of the design, "ＭＳ ゴシック", served on systems
// without it by a fixed-pitch Japanese font.

#include <QFont>

namespace tsuzuri::desktop {

inline constexpr char kGothicFamily[] = "ＭＳ ゴシック";

// Call once before any widget is built; a real MS Gothic stays first. Adds
// the shipped fontconfig aliases ("ＭＳ ゴシック", "MS Gothic", "ＭＳ 明朝",
// ...) to this process's font configuration, not the user's, and tells Qt
// the same substitutes.
void InstallFontSubstitutes();

// Makes "ＭＳ ゴシック", at the application's point size, the font of every
// widget, so message boxes match the page.
void UseGothicEverywhere();

// "ＭＳ ゴシック" at this point size, bold.
QFont GothicBold(double point_size);

}  // namespace tsuzuri::desktop
