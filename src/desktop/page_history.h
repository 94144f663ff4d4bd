// SPDX-License-Identifier: MIT
#pragma once
// The backlog's view of the reader's page history (reader/page_history.h),
// with Form1's captions as Qt strings: the rules and the bounds are the
// reader library's.

#include <QString>
#include <cstdint>
#include <deque>

#include "reader/page_history.h"

namespace tsuzuri::desktop {

class PageHistory {
 public:
  static constexpr size_t kMaxPages = reader::PageHistory::kMaxPages;

  void Shown(const QString& caption) { pages_.Shown(caption.toStdU16String()); }
  void Cleared() { pages_.Cleared(); }
  // The finished pages, oldest first (a copy: for tests and a whole rebuild).
  std::deque<QString> Finished() const;
  size_t FinishedCount() const { return pages_.Finished().size(); }
  QString Current() const { return QString::fromStdU16String(pages_.Current()); }
  size_t Pages() const { return pages_.Pages(); }
  uint64_t FinishedEver() const { return pages_.FinishedEver(); }
  // Every page, oldest first, between separator lines, or only the current
  // page and the finished ones from the 0-based index from on. A page's own
  // line breaks are line_break; pages are parted by newlines.
  QString Joined(QChar line_break = u'\n', size_t from = 0) const;
  void Clear() { pages_.Clear(); }
  const reader::PageHistory& Pages16() const { return pages_; }

 private:
  reader::PageHistory pages_;
};

}  // namespace tsuzuri::desktop
