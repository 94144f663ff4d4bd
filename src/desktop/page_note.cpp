// SPDX-License-Identifier: MIT
#include "desktop/page_note.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <string>

namespace tsuzuri::desktop {

namespace {

class NoteLabel : public QLabel {
 public:
  NoteLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    deleteLater();
  }
};

}  // namespace

void ShowPageNote(QWidget* window, const QString& text, int shown_ms) {
  if (!window) return;
  auto* note = new NoteLabel(text, window);
  note->setObjectName("PageNote");
  note->setWordWrap(true);
  note->setMargin(6);
  note->setStyleSheet(
      "background: rgba(255, 250, 220, 235); color: black; "
      "border: 1px solid #a08c50;");
  const int width = window->width() - 16;
  note->setFixedWidth(width > 0 ? width : window->width());
  note->adjustSize();
  note->move(8, 8);  // over the picture, clear of the page button
  note->show();
  note->raise();
  QTimer::singleShot(shown_ms, note, &QObject::deleteLater);
}

QString SoundFontNote(const std::string& problem) {
  // Written in English, as the audio layer's problem inside it is.
  return QCoreApplication::translate(
             "PageNote",
             "No MIDI music: %1. Install timgm6mb-soundfont or start with --soundfont FILE.")
      .arg(QString::fromStdString(problem));
}

}  // namespace tsuzuri::desktop
