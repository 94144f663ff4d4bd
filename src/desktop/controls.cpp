// SPDX-License-Identifier: MIT
#include "desktop/controls.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QTextOption>
#include <utility>

#include "desktop/layout.h"

namespace tsuzuri::desktop {

PageLabel::PageLabel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

// A screen reader reads the page as the label's name, and hears each change.
void PageLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  setAccessibleName(caption);
  update();
}

// Lines stand one font size apart, as in the design font, whose line height
// is its size: a substitute with more leading would fit fewer lines.
void PageLabel::paintEvent(QPaintEvent*) {
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  painter.setClipRect(rect());
  const qreal pitch = LinePitch(font(), *this);
  QTextOption option(Qt::AlignLeft | Qt::AlignTop);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  qreal top = 0;
  for (const QString& paragraph : caption_.split(QLatin1Char('\n'))) {
    if (top >= height()) break;
    QTextLayout layout(paragraph, font(), this);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width());
      // The baseline where the design font has it, whatever this font's ascent.
      line.setPosition(QPointF(0, top + pitch * kDesignAscent - line.ascent()));
      top += pitch;
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
  }
}

qreal LinePitch(const QFont& font, const QPaintDevice& device) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return font.pointSizeF() * device.logicalDpiY() / 72.0;
}

ShapeBox::ShapeBox(QWidget* parent, QColor fill, std::optional<QColor> outline)
    : QWidget(parent), fill_(fill), outline_(outline) {}

void ShapeBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), fill_);
  if (!outline_) return;
  // One design pixel wide, however many device pixels that is.
  painter.setPen(QPen(*outline_, Zoom()));
  painter.setBrush(Qt::NoBrush);
  const qreal half = Zoom() / 2;
  painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

StretchedImage::StretchedImage(QWidget* parent, QImage image)
    : QWidget(parent), image_(std::move(image)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void StretchedImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(rect()), image_);
}

// An empty box shows the system's button face, whatever its window's colour.
PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
}

void PictureBox::SetPicture(QImage image) {
  picture_ = std::move(image);
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  painter.setClipRect(rect());
  // The picture's own size in device-independent pixels, whatever its dpi.
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(picture_.size()) * Zoom()), picture_);
}

QImage GradientStrip(bool falling) {
  constexpr int kWidth = 80;
  constexpr int kHeight = 20;
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int x = 0; x < kWidth; ++x) {
    int rise = (255 * x + (kWidth - 1) / 2) / (kWidth - 1);
    QRgb colour = qRgb(falling ? 255 - rise : rise, 0, 0);
    for (int y = 0; y < kHeight; ++y) image.setPixel(x, y, colour);
  }
  return image;
}

}  // namespace tsuzuri::desktop
