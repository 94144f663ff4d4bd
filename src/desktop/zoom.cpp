// SPDX-License-Identifier: MIT
#include "desktop/zoom.h"

#include <QApplication>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "desktop/fonts.h"

namespace tsuzuri::desktop {

namespace {

// The font of controls the design gives none (the page button's caption):
// the platform's default, zoomed.
QFont ZoomedDefaultFont() {
  QFont font = QApplication::font();
  // A font sized in pixels reports -1 points and is left unscaled. Starting from the application
  // font each time keeps zooms from compounding: 10 points at 1.5 gives 15, whatever the zoom was
  // before.
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * Zoom());
  return font;
}

// Dynamic properties that hold a widget's design values, unscaled.
constexpr char kTwips[] = "tsuzuri_twips";
constexpr char kClientTwips[] = "tsuzuri_client_twips";
constexpr char kPoints[] = "tsuzuri_points";

// Works from the stored design values, not the current geometry, so rounding does not build up
// over several zooms. A widget with none of the properties is left alone.
void Reapply(QWidget& widget) {
  QVariant twips = widget.property(kTwips);
  if (twips.isValid()) {
    QRect r = twips.toRect();
    widget.setGeometry(ToPixels(TwipRect{r.x(), r.y(), r.width(), r.height()}));
  }
  QVariant client = widget.property(kClientTwips);
  if (client.isValid()) {
    QSize s = client.toSize();
    widget.setFixedSize(ToPixels(s.width(), s.height()));
    widget.setFont(ZoomedDefaultFont());
  }
  // This comes last so that a widget's own design font wins over the default set above.
  QVariant points = widget.property(kPoints);
  if (points.isValid()) widget.setFont(GothicBold(points.toDouble() * Zoom()));
}

}  // namespace

void PlaceInTwips(QWidget& widget, const TwipRect& rect) {
  widget.setProperty(kTwips, QRect(rect.left, rect.top, rect.width, rect.height));
  widget.setGeometry(ToPixels(rect));
}

void FixSizeInTwips(QWidget& window, int width_twips, int height_twips) {
  window.setProperty(kClientTwips, QSize(width_twips, height_twips));
  window.setFixedSize(ToPixels(width_twips, height_twips));
  if (Zoom() != 1.0) window.setFont(ZoomedDefaultFont());
}

void SetGothicBold(QWidget& widget, double points) {
  widget.setProperty(kPoints, points);
  widget.setFont(GothicBold(points * Zoom()));
}

void ApplyZoom(double zoom, std::initializer_list<QWidget*> windows) {
  // The factor must change before the loop, since Reapply reads it through Zoom(). A request for 5
  // becomes 4.
  SetZoom(std::clamp(zoom, kMinZoom, kMaxZoom));
  for (QWidget* window : windows) {
    if (!window) continue;
    Reapply(*window);
    for (QWidget* child : window->findChildren<QWidget*>()) Reapply(*child);
    window->update();
  }
}

}  // namespace tsuzuri::desktop
