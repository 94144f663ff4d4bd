// SPDX-License-Identifier: MIT
#include "desktop/backlog_view.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "desktop/page_history.h"

namespace tsuzuri::desktop {

BacklogView::BacklogView(QWidget& form1) : QPlainTextEdit(&form1) {
  setObjectName("Backlog");
  setReadOnly(true);
  setUndoRedoEnabled(false);  // its edits are its own bookkeeping, never to be undone
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setGeometry(form1.rect());
  go_back_button_ = new QPushButton(tr("このページに戻る"), this);
  go_back_button_->setObjectName("BacklogGoBack");
  go_back_button_->setFocusPolicy(Qt::NoFocus);  // the keys stay the backlog's
  connect(go_back_button_, &QPushButton::clicked, this, [this] {
    if (go_back_) go_back_(PageAtCursor());
  });
  PlaceButton();
  hide();
}

uint64_t BacklogView::PageAtCursor() const {
  return seen_ - held_ + static_cast<uint64_t>(textCursor().blockNumber());
}

// In the lower right corner, clear of the scroll bar.
void BacklogView::PlaceButton() {
  go_back_button_->adjustSize();
  const int right = width() - verticalScrollBar()->sizeHint().width() - 8;
  go_back_button_->move(right - go_back_button_->width(), height() - go_back_button_->height() - 8);
  go_back_button_->raise();
}

void BacklogView::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceButton();
}

void BacklogView::Fit(const QFont& font) {
  if (geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
  if (this->font() != font) setFont(font);
  // A hidden widget learns a new size only when shown: shown and hidden in
  // one go (nothing is painted between), so that an open does not lay the
  // text out again at the new width.
  if (testAttribute(Qt::WA_PendingResizeEvent) && parentWidget()->isVisible()) {
    show();
    hide();
  }
}

void BacklogView::Open(const PageHistory& history, const QFont& font) {
  Fit(font);
  CatchUp(history);
  // At the end before anything asks where the cursor is: the view finds a
  // block by walking from the top one in sight, laying out each on the way.
  ScrollToEnd();
  show();
  raise();
  moveCursor(QTextCursor::End);  // before the focus, which shows the cursor's line
  setFocus(Qt::OtherFocusReason);
  ensureCursorVisible();
  ScrollToEnd();
}

void BacklogView::Close() { hide(); }

// One block a page, its lines parted by line separators (a tenth of the
// blocks to build and lay out); the last block is the current page. The
// edits go through a cursor of their own, never the view's, so the view
// never scrolls to the top and lays out the oldest pages on the way.
void BacklogView::CatchUp(const PageHistory& history) {
  const size_t finished = history.FinishedCount();
  const uint64_t fresh = history.FinishedEver() - seen_;
  const bool rebuild = fresh >= finished;  // nothing held is still in the history
  const size_t dropped = rebuild ? held_ : held_ + fresh - finished;
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  if (dropped > 0) {
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, static_cast<int>(dropped));
    cursor.removeSelectedText();
  }
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  const QString tail = history.Joined(QChar::LineSeparator, rebuild ? 0 : finished - fresh);
  if (cursor.selectedText() != tail) cursor.insertText(tail);
  cursor.endEditBlock();
  seen_ = history.FinishedEver();
  held_ = finished;
}

void BacklogView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

bool BacklogView::AtEnd() const {
  const QScrollBar* bar = verticalScrollBar();
  return bar->value() >= bar->maximum();
}

}  // namespace tsuzuri::desktop
