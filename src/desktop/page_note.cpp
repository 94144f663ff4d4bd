// SPDX-License-Identifier: MIT
#include "desktop/page_note.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

namespace tsuzuri::desktop {

namespace {

// Shows a short text over a window and removes it after a time or at a click. Fit chooses the font
// and fixes the label's size, and paintEvent lays the same text out again with that font and draws
// it. Both go through LayoutText and LayOut, which keeps the measured lines and the drawn ones in
// step.
constexpr double kSmallestPoints = 6.0;
constexpr double kShrinkStep = 0.5;
constexpr int kMargin = 8;

// The note's text for a layout: a newline is a forced line break there.
QString LayoutText(const QString& text) {
  QString laid = text;
  laid.replace('\n', QChar::LineSeparator);
  return laid;
}

// Lays the text out in lines at most width wide; its size.
QSize LayOut(QTextLayout& layout, int width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  qreal widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // The width comes first: it decides which text falls on this line, and so its height and
    // natural width.
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
    widest = std::max(widest, line.naturalTextWidth());
  }
  layout.endLayout();
  // Rounded up, so that a fraction of a pixel is not cut off the last line or the widest one.
  return {static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height))};
}

class PageNoteLabel : public NoteLabel {
 public:
  explicit PageNoteLabel(QWidget* parent)
      : NoteLabel(parent, {QColor(255, 250, 220, 235), Qt::black, QColor(0xa0, 0x8c, 0x50), 6}) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    // Deleted later because the label is still handling its own event here.
    deleteLater();
  }
};

}  // namespace

NoteLabel::NoteLabel(QWidget* parent, Look look) : QLabel(parent), look_(look) {}

void NoteLabel::Fit(const QString& text, int width, int height) {
  setText(text);
  // At least 1, so that an area smaller than its padding still gives a usable line width.
  const int inner_width = std::max(1, width - 2 * look_.padding);
  const int inner_height = std::max(1, height - 2 * look_.padding);
  QFont shrunk = font();
  QSize size;
  // Lays the text out again at each smaller size until the height fits or 6 points is reached: 7
  // goes to 6.5, then 6, and stops. A font set in pixels reports -1 points and so stops after one
  // round, unshrunk.
  for (;;) {
    QTextLayout layout(LayoutText(text), shrunk);
    size = LayOut(layout, inner_width);
    const double points = shrunk.pointSizeF();
    if (size.height() <= inner_height || points <= kSmallestPoints) break;
    shrunk.setPointSizeF(std::max(kSmallestPoints, points - kShrinkStep));
  }
  setFont(shrunk);
  // As small as the text allows, but never beyond the given room; lines that do not fit even at
  // the smallest size are cut off.
  setFixedSize(std::min(width, size.width() + 2 * look_.padding),
               std::min(height, size.height() + 2 * look_.padding));
}

void NoteLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), look_.back);
  if (look_.border.isValid()) {
    painter.setPen(look_.border);
    // drawRect's outline reaches one pixel past the width and height given, so without the -1 the
    // right and bottom edges would fall outside the label.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  QTextLayout layout(LayoutText(text()), font());
  LayOut(layout, std::max(1, width() - 2 * look_.padding));
  painter.setPen(look_.text);
  painter.setClipRect(rect());
  layout.draw(&painter, QPointF(look_.padding, look_.padding));
}

void ShowPageNote(QWidget* window, const QString& text, int shown_ms, QRect area) {
  if (!window) return;
  // A window of 800 x 600 gives an area of 784 x 584 at (8, 8).
  if (area.isEmpty()) area = window->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
  // The window owns the note as its parent, and deletes it if it goes first.
  auto* note = new PageNoteLabel(window);
  note->setObjectName("PageNote");
  note->Fit(text, area.width(), area.height());
  note->move(area.topLeft());  // over the picture, clear of the page button
  note->show();
  note->raise();
  // With the note as the timer's context, nothing fires once a click or the window's end has
  // deleted it.
  QTimer::singleShot(shown_ms, note, &QObject::deleteLater);
}

QString SoundFontNote(const std::string& problem) {
  // The audio layer's own words (the file and the system's reason) in brackets.
  return QCoreApplication::translate(
             "PageNote",
             "MIDI の音楽は鳴りません（%1）。timgm6mb-soundfont を入れるか、--soundfont "
             "でファイルを指定して起動してください。")
      .arg(QString::fromStdString(problem));
}

}  // namespace tsuzuri::desktop
