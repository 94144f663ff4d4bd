// SPDX-License-Identifier: MIT
#pragma once
// A note on the top of a window that goes by itself: for what the reader
// should know but need not answer (music that cannot play), so it never
// stops the story the way a message box would.

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QString>
#include <string>

class QWidget;

namespace tsuzuri::desktop {

inline constexpr int kPageNoteMs = 12000;

// The label of a note over the picture. Its text wraps at word boundaries,
// and anywhere inside a word longer than a line (a folder path); when the
// lines would still not fit, the font shrinks. It never reaches past the
// room it is given.
class NoteLabel : public QLabel {
 public:
  struct Look {
    QColor back;
    QColor text;
    QColor border;  // invalid: none
    int padding = 3;
  };
  NoteLabel(QWidget* parent, Look look);

  // Takes text and the size of its lines laid out within width x height.
  void Fit(const QString& text, int width, int height);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look look_;
};

// Shows text over the top of window for shown_ms, or until clicked, inside
// area (default: the window less a margin). The label's objectName is
// "PageNote".
void ShowPageNote(QWidget* window, const QString& text, int shown_ms = kPageNoteMs,
                  QRect area = QRect());

// The note for a SoundFont that did not load: what is wrong and what to do.
QString SoundFontNote(const std::string& problem);

}  // namespace tsuzuri::desktop
