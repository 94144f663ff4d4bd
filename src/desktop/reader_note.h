// SPDX-License-Identifier: MIT
#pragma once
// A short note over the page (a screenshot taken, a save made) that goes by
// itself after a while; MSG is not touched.

#include <QTimer>

#include "desktop/page_note.h"

namespace tsuzuri::desktop {

class ReaderNote : public NoteLabel {
 public:
  static constexpr int kShownMs = 1000;

  explicit ReaderNote(QWidget& form1);
  void Show(const QString& text, int ms = kShownMs);

 private:
  QTimer timer_;
};

}  // namespace tsuzuri::desktop
