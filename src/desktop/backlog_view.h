// SPDX-License-Identifier: MIT
#pragma once
// The backlog: a read-only, scrollable view over the whole of Form1 with
// every page shown so far in MSG's font, newest at the bottom. Its text is
// built when it opens and dropped when it closes, so while closed it costs
// nothing beyond the history itself.

#include <QPlainTextEdit>

namespace tsuzuri::desktop {

class PageHistory;

class BacklogView : public QPlainTextEdit {
 public:
  BacklogView(QWidget& form1, const QFont& font);

  void Open(const PageHistory& history);  // scrolled to the newest page
  void Close();
  bool IsOpen() const { return isVisible(); }
  bool AtEnd() const;  // scrolled as far down as it goes
};

}  // namespace tsuzuri::desktop
