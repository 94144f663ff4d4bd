#include "desktop/layout.h"

#include <cmath>

namespace tsuzuri::desktop {

// The design values are multiples of 15 twips; computed places (a centred
// window) may not be, and round to the nearest pixel.
int ToPixels(int twips) { return static_cast<int>(std::lround(twips / double{kTwipsPerPixel})); }

int ToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect ToPixels(const TwipRect& rect) {
  return {ToPixels(rect.left), ToPixels(rect.top), ToPixels(rect.width), ToPixels(rect.height)};
}

QSize ToPixels(int width_twips, int height_twips) {
  return {ToPixels(width_twips), ToPixels(height_twips)};
}

QSize ToPixels(platform::Size size) { return ToPixels(size.width, size.height); }

QPoint ToPixels(platform::Place place) { return {ToPixels(place.left), ToPixels(place.top)}; }

}  // namespace tsuzuri::desktop
