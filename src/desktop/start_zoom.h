// SPDX-License-Identifier: MIT
#pragma once
// The zoom the player starts at, chosen from the screen: a saved zoom cut to
// what fits, or, with none, one that a large screen does not make tiny.

#include <optional>

namespace tsuzuri::desktop {

// The screen's available area (without panels) in device pixels, and its
// device pixel ratio: Qt lays windows out in device pixels / ratio.
struct ScreenArea {
  int width = 0;
  int height = 0;
  double pixel_ratio = 1.0;
};

// Room a window manager's frame takes around Form1, in device-independent
// pixels (a title bar and borders); it does not grow with the zoom.
struct FrameRoom {
  int width = 16;
  int height = 40;
};

// The largest whole zoom (at least 1) at which Form1 and its frame take at
// most the given share of the area's width and of its height.
int LargestWholeZoom(const ScreenArea& area, const FrameRoom& frame, double share = 1.0);

// A saved zoom that fits stays; one that does not becomes the largest whole
// zoom that fits. With none: the largest whole zoom at which Form1 takes at
// most half the width and half the height (1x at 1920x1080, 2x at 3840x2160).
double StartZoom(const ScreenArea& area, std::optional<double> saved, const FrameRoom& frame = {});

}  // namespace tsuzuri::desktop
