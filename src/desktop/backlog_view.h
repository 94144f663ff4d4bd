// SPDX-License-Identifier: MIT
#pragma once
// The backlog: a read-only, scrollable view over the whole of Form1 with
// every page shown so far in MSG's font, newest at the bottom. Its text is
// kept, closed too, and caught up with the history: only the pages cleared
// since are added and those the history let go dropped, so an open costs
// the same after 1,000 pages as after ten. Only the pages in sight are laid
// out.

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <cstdint>
#include <functional>

class QPushButton;

namespace tsuzuri::desktop {

class PageHistory;

class BacklogView : public QPlainTextEdit {
  Q_DECLARE_TR_FUNCTIONS(BacklogView)

 public:
  explicit BacklogView(QWidget& form1);

  // Over the whole of Form1, in font (MSG's, at the zoom of the moment);
  // done while closed, it spares the next open laying the text out again.
  void Fit(const QFont& font);
  // Fitted, caught up and scrolled to the newest page.
  void Open(const PageHistory& history, const QFont& font);
  void Close();
  bool IsOpen() const { return isVisible(); }
  bool AtEnd() const;  // scrolled as far down as it goes
  // The text as the history stands; cheap for a page or two since the last.
  void CatchUp(const PageHistory& history);
  // The history's number (as FinishedEver counts) of the page the text
  // cursor stands in: the one the reader last clicked, the newest at open.
  uint64_t PageAtCursor() const;
  // Its "このページに戻る" button, told the page at the cursor.
  void OnGoBack(std::function<void(uint64_t page)> go_back) { go_back_ = std::move(go_back); }
  QPushButton& GoBackButton() const { return *go_back_button_; }

 private:
  void ScrollToEnd();
  void PlaceButton();
  void resizeEvent(QResizeEvent* event) override;

  QPushButton* go_back_button_ = nullptr;
  std::function<void(uint64_t)> go_back_;

  uint64_t seen_ = 0;  // the history's FinishedEver() at the last open
  size_t held_ = 0;    // finished pages in the text; the current one follows
};

}  // namespace tsuzuri::desktop
