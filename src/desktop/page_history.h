// SPDX-License-Identifier: MIT
#pragma once
// The pages the reader has been shown, kept from the captions Form1 is given
// and the clears of the page: a page is kept as it stood when it was
// cleared, or when a caption came that does not begin with it (a quick
// load). Only the text is held, and at most kMaxPages pages, the oldest
// going first.

#include <QString>
#include <cstdint>
#include <deque>

namespace tsuzuri::desktop {

class PageHistory {
 public:
  static constexpr size_t kMaxPages = 1000;

  void Shown(const QString& caption);
  void Cleared();
  // The finished pages, oldest first, then the current one.
  const std::deque<QString>& Finished() const { return finished_; }
  const QString& Current() const { return current_; }
  size_t Pages() const { return finished_.size() + (current_.isEmpty() ? 0 : 1); }
  // Pages finished so far, dropped ones and those before a Clear included:
  // a view that saw N of them appends the last FinishedEver() - N.
  uint64_t FinishedEver() const { return finished_ever_; }
  // Every page, oldest first, between separator lines, or only the current
  // page and the finished ones from the 0-based index from on. A page's own
  // line breaks are line_break; pages are parted by newlines.
  QString Joined(QChar line_break = u'\n', size_t from = 0) const;
  void Clear();

 private:
  std::deque<QString> finished_;
  QString current_;
  uint64_t finished_ever_ = 0;
};

}  // namespace tsuzuri::desktop
