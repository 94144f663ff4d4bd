// SPDX-License-Identifier: MIT
#pragma once
// The reader's zoom: every window, control and font of the player scaled by
// one factor on top of the design's 15 twips to a pixel (and Qt's device
// pixel ratio). A widget placed, sized or given its font through these
// functions remembers its design values, so that a new zoom re-applies them.

#include <initializer_list>

#include "desktop/layout.h"

class QWidget;

namespace tsuzuri::desktop {

inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 4.0;
inline constexpr double kZoomStep = 0.25;

void PlaceInTwips(QWidget& widget, const TwipRect& rect);
void FixSizeInTwips(QWidget& window, int width_twips, int height_twips);
// "ＭＳ ゴシック" bold at this design size.
void SetGothicBold(QWidget& widget, double points);

// Sets the zoom (clamped to 1 to 4) and re-applies every remembered place,
// size and font of these windows and their controls.
void ApplyZoom(double zoom, std::initializer_list<QWidget*> windows);

}  // namespace tsuzuri::desktop
