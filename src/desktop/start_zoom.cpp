// SPDX-License-Identifier: MIT
#include "desktop/start_zoom.h"

#include <algorithm>
#include <cmath>

#include "desktop/layout.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

namespace {

constexpr double kStartShare = 0.5;  // of the width and of the height, with no saved zoom

// Form1 with its frame fits within share of the area at this zoom.
bool Fits(const ScreenArea& area, const FrameRoom& frame, double zoom, double share) {
  const double ratio = area.pixel_ratio > 0 ? area.pixel_ratio : 1.0;
  const double width = area.width / ratio * share;
  const double height = area.height / ratio * share;
  const double main_width = kMainClient.width * zoom / kTwipsPerPixel + frame.width;
  const double main_height = kMainClient.height * zoom / kTwipsPerPixel + frame.height;
  return main_width <= width && main_height <= height;
}

}  // namespace

int LargestWholeZoom(const ScreenArea& area, const FrameRoom& frame, double share) {
  int zoom = static_cast<int>(kMinZoom);
  while (zoom + 1 <= kMaxZoom && Fits(area, frame, zoom + 1, share)) ++zoom;
  return zoom;
}

double StartZoom(const ScreenArea& area, std::optional<double> saved, const FrameRoom& frame) {
  if (!saved) return LargestWholeZoom(area, frame, kStartShare);
  const double wanted = std::clamp(*saved, kMinZoom, kMaxZoom);
  if (Fits(area, frame, wanted, 1.0)) return wanted;
  return std::min<double>(wanted, LargestWholeZoom(area, frame));
}

}  // namespace tsuzuri::desktop
