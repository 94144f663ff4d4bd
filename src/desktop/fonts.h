#pragma once
// The one font family of the design, "ＭＳ ゴシック", served on systems
// without it by a fixed-pitch Japanese font.

#include <QFont>

namespace tsuzuri::desktop {

inline constexpr char kGothicFamily[] = "ＭＳ ゴシック";

// Call once before any widget is built; a real MS Gothic stays first.
void InstallFontSubstitutes();

// "ＭＳ ゴシック" at this point size, bold.
QFont GothicBold(double point_size);

}  // namespace tsuzuri::desktop
