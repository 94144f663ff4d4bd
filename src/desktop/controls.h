// SPDX-License-Identifier: MIT
#pragma once
// The drawn controls of the design that Qt has no exact widget for: a label
// that wraps anywhere and never scrolls, a rectangle shape, a stretched
// image and a picture box that shows its picture unscaled from the corner.

#include <QImage>
#include <QString>
#include <QWidget>
#include <optional>

namespace tsuzuri::desktop {

// The design font's line height, one em, in the device's logical pixels.
qreal LinePitch(const QFont& font, const QPaintDevice& device);
// The share of that line above the baseline in the design font.
inline constexpr qreal kDesignAscent = 220.0 / 256.0;

// MSG: transparent, wraps at word boundaries or, for a run too long for
// a line (Japanese text has no spaces), anywhere; what does not fit is cut.
class PageLabel : public QWidget {
 public:
  explicit PageLabel(QWidget* parent);
  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

// Shape1, Shape2: an opaque rectangle with an optional one-pixel outline.
class ShapeBox : public QWidget {
 public:
  ShapeBox(QWidget* parent, QColor fill, std::optional<QColor> outline);
  QColor Fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  std::optional<QColor> outline_;
};

// Image1, Image2: a picture stretched to the box, pixel for pixel without
// smoothing, so the gradients keep their exact end colours.
class StretchedImage : public QWidget {
 public:
  StretchedImage(QWidget* parent, QImage image);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};

// MainCG: the picture at its own size from the top-left corner, clipped.
class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent);
  void SetPicture(QImage image);  // a null image clears the box
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

// The 80 x 20 strips of Image1 (red falling from 255 to 0, left to right)
// and Image2 (rising from 0 to 255); green and blue are 0.
QImage GradientStrip(bool falling);

}  // namespace tsuzuri::desktop
