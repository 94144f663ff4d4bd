// SPDX-License-Identifier: MIT
#pragma once
// The window design as data: places and sizes in twips, converted to pixels in
// one place. Widget coordinates are device-independent pixels; Qt multiplies
// them by the screen's device pixel ratio when it paints, so on a HiDPI screen
// the windows keep their size and text and gradients are drawn at full
// resolution.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

#include "core/debug/watch.h"
#include "core/platform/window_sizes.h"

namespace tsuzuri::desktop {

inline constexpr int kTwipsPerPixel = 15;

struct TwipRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The reader's zoom on top of the design's scale: 1 draws the design at 15
// twips to a pixel, 2 at twice that size. Set before windows are built, or
// through ApplyZoom (zoom.h), which rescales the built ones.
double Zoom();
void SetZoom(double factor);

int ToPixels(int twips);  // at the zoom
int ToTwips(int pixels);
QRect ToPixels(const TwipRect& rect);
QSize ToPixels(int width_twips, int height_twips);
QSize ToPixels(platform::Size size);
QPoint ToPixels(platform::Place place);

// --- Back01 and Form1 ---
inline constexpr QColor kDarkBlue{0, 0, 128};
inline constexpr QColor kOlive{128, 128, 0};
using platform::kMainClient;
using platform::kMainDesignPlace;

namespace form1 {
inline constexpr TwipRect kNextPage{120, 5640, 6255, 255};
inline constexpr TwipRect kMainCG{840, 120, 4815, 3615};
inline constexpr TwipRect kTBuf{855, 135, 510, 270};
inline constexpr TwipRect kMSG{240, 4200, 6015, 1575};
inline constexpr TwipRect kShape1{120, 4080, 6255, 1815};
inline constexpr TwipRect kShape2{840, 3720, 4815, 255};
inline constexpr TwipRect kImage2{5640, 0, 855, 3975};
inline constexpr TwipRect kImage1{0, 0, 855, 3975};
}  // namespace form1

// --- SelectForm ---
inline constexpr QColor kChoiceBack{128, 128, 255};
inline constexpr QColor kChoiceListBack{255, 255, 192};
using platform::kChoiceClient;
using platform::kChoiceDesignPlace;

namespace select_form {
inline constexpr TwipRect kLabel1{0, 120, 3615, 495};
inline constexpr TwipRect kSelectF{0, 720, 3615, 360};
inline constexpr TwipRect kCommand1{360, 3600, 2895, 735};
}  // namespace select_form

// --- DebugForm ---
using debug::kProbes;
using platform::kWatchClient;

namespace debug_form {
struct Probe {
  int left_label;
  int left_value;
  int left_name;
  int top;
};
inline constexpr int kLabelWidth = 960;
inline constexpr int kValueWidth = 825;
inline constexpr int kNameWidth = 555;
inline constexpr int kBoxHeight = 375;
// Probe 5 stands 45 twips higher than probes 3 and 4, as the design has it.
inline constexpr std::array<Probe, kProbes> kProbe{{
    {45, 990, 1890, 45},
    {4005, 4950, 5850, 45},
    {8100, 9045, 9945, 45},
    {45, 990, 1890, 540},
    {4005, 4950, 5850, 540},
    {8100, 9045, 9945, 495},
    {45, 990, 1890, 1035},
}};
}  // namespace debug_form

}  // namespace tsuzuri::desktop
