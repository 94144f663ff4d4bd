// SPDX-License-Identifier: MIT
#include "desktop/reader_note.h"

#include "desktop/fonts.h"
#include "desktop/layout.h"

namespace tsuzuri::desktop {

// A label laid over Form1 that a single-shot timer hides again; mouse events pass through it, so a
// click on it still reaches the page.
ReaderNote::ReaderNote(QWidget& form1) : QLabel(&form1) {
  setObjectName("ReaderNote");
  setFont(GothicBold(9));
  setStyleSheet("QLabel { background: rgba(0, 0, 0, 180); color: white; padding: 3px; }");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &QWidget::hide);
  hide();
}

// In the picture's lower right corner, clear of the page's text.
void ReaderNote::Show(const QString& text, int ms) {
  setText(text);
  adjustSize();
  const QRect picture = ToPixels(form1::kMainCG);
  move(picture.right() - width() - 4, picture.bottom() - height() - 4);
  show();
  raise();
  // Starting a running timer restarts it, so a new note gets its full time.
  timer_.start(ms);
}

}  // namespace tsuzuri::desktop
