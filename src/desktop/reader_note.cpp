// SPDX-License-Identifier: MIT
#include "desktop/reader_note.h"

#include "desktop/fonts.h"
#include "desktop/layout.h"

namespace tsuzuri::desktop {

namespace {
constexpr int kInset = 4;  // pixels between the note and the picture's edges
}  // namespace

ReaderNote::ReaderNote(QWidget& form1)
    : NoteLabel(&form1, {QColor(0, 0, 0, 180), Qt::white, QColor(), 3}) {
  setObjectName("ReaderNote");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
  hide();
}

// In the picture's lower right corner, clear of the page's text; a long
// note wraps (or shrinks) within the picture.
void ReaderNote::Show(const QString& text, int ms) {
  const QRect picture = ToPixels(form1::kMainCG);
  setFont(GothicBold(9 * Zoom()));
  Fit(text, picture.width() - 2 * kInset, picture.height() - 2 * kInset);
  move(picture.right() + 1 - kInset - width(), picture.bottom() + 1 - kInset - height());
  show();
  raise();
  timer_.start(ms);
}

}  // namespace tsuzuri::desktop
