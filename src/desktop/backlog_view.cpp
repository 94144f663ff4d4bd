// SPDX-License-Identifier: MIT
#include "desktop/backlog_view.h"

#include <QScrollBar>
#include <QTimer>

#include "desktop/page_history.h"

namespace tsuzuri::desktop {

BacklogView::BacklogView(QWidget& form1, const QFont& font) : QPlainTextEdit(&form1) {
  setObjectName("Backlog");
  setReadOnly(true);
  setFont(font);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setGeometry(form1.rect());
  hide();
}

void BacklogView::Open(const PageHistory& history) {
  setGeometry(parentWidget()->rect());
  show();
  raise();
  // One block a page, its lines parted by line separators: a tenth of the
  // blocks to build, which is most of the time an open takes.
  setPlainText(history.Joined(QChar::LineSeparator));
  setFocus(Qt::OtherFocusReason);
  moveCursor(QTextCursor::End);
  ensureCursorVisible();  // lays the text out, so the scroll bar knows its end
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// The text goes once the close is painted.
void BacklogView::Close() {
  hide();
  QTimer::singleShot(0, this, [this] {
    if (!isVisible()) clear();
  });
}

bool BacklogView::AtEnd() const {
  const QScrollBar* bar = verticalScrollBar();
  return bar->value() >= bar->maximum();
}

}  // namespace tsuzuri::desktop
