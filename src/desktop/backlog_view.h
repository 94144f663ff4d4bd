// SPDX-License-Identifier: MIT
#pragma once
// The backlog: a read-only, scrollable view over the whole of Form1 with
// every page shown so far in MSG's font, newest at the bottom. Its text is
// built when it first opens and kept; each later open only adds the pages
// cleared since and drops those the history let go, so an open costs the
// same after 1,000 pages as after ten. Only the pages in sight are laid out.

#include <QPlainTextEdit>
#include <cstdint>

namespace tsuzuri::desktop {

class PageHistory;

class BacklogView : public QPlainTextEdit {
 public:
  explicit BacklogView(QWidget& form1);

  // Scrolled to the newest page, in font (MSG's, at the zoom of the moment).
  void Open(const PageHistory& history, const QFont& font);
  void Close();
  bool IsOpen() const { return isVisible(); }
  bool AtEnd() const;  // scrolled as far down as it goes

 private:
  void CatchUp(const PageHistory& history);

  uint64_t seen_ = 0;  // the history's FinishedEver() at the last open
  size_t held_ = 0;    // finished pages in the text; the current one follows
};

}  // namespace tsuzuri::desktop
