// SPDX-License-Identifier: MIT
#include "desktop/layout.h"

#include <cmath>

namespace tsuzuri::desktop {

namespace {
double zoom = 1.0;
}  // namespace

double Zoom() { return zoom; }

void SetZoom(double factor) { zoom = factor; }

// The design values are multiples of 15 twips; computed places (a centred
// window) and zoomed ones may not be, and round to the nearest pixel.
int ToPixels(int twips) {
  return static_cast<int>(std::lround(twips * zoom / double{kTwipsPerPixel}));
}

int ToTwips(int pixels) {
  return static_cast<int>(std::lround(pixels * double{kTwipsPerPixel} / zoom));
}

QRect ToPixels(const TwipRect& rect) {
  return {ToPixels(rect.left), ToPixels(rect.top), ToPixels(rect.width), ToPixels(rect.height)};
}

QSize ToPixels(int width_twips, int height_twips) {
  return {ToPixels(width_twips), ToPixels(height_twips)};
}

QSize ToPixels(platform::Size size) { return ToPixels(size.width, size.height); }

QPoint ToPixels(platform::Place place) { return {ToPixels(place.left), ToPixels(place.top)}; }

}  // namespace tsuzuri::desktop
