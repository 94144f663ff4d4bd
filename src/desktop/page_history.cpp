// SPDX-License-Identifier: MIT
#include "desktop/page_history.h"

#include <algorithm>

namespace tsuzuri::desktop {

namespace {
// Hands the page history out as Qt strings, either as a list of finished pages or as one text with
// this rule between the pages. Both are built anew from pages_ at each call, so the results are
// the caller's own.
const QString kRule = QStringLiteral("――――――――――――――――");
}

std::deque<QString> PageHistory::Finished() const {
  std::deque<QString> finished;
  for (const Text& page : pages_.Finished()) finished.push_back(QString::fromStdU16String(page));
  return finished;
}

QString PageHistory::Joined(QChar line_break, size_t from) const {
  const std::deque<Text>& finished = pages_.Finished();
  // An index past the end is cut to the count: with 3 finished pages, from = 5 leaves only the
  // current page.
  const auto first =
      finished.begin() + static_cast<std::ptrdiff_t>(std::min(from, finished.size()));
  size_t size = pages_.Current().size();
  // The 2 stands for the line_break before the rule and the newline after it.
  for (auto page = first; page != finished.end(); ++page) size += page->size() + kRule.size() + 2;
  QString joined;
  joined.reserve(static_cast<qsizetype>(size));
  auto add = [&](const Text& page) {
    // Replacing starts where this page begins, so the newlines that part earlier pages stay.
    const qsizetype at = joined.size();
    joined += QStringView(page.data(), static_cast<qsizetype>(page.size()));
    if (line_break != u'\n')
      std::replace(joined.begin() + at, joined.end(), QChar(u'\n'), line_break);
  };
  for (auto page = first; page != finished.end(); ++page) {
    add(*page);
    joined += line_break;
    joined += kRule;
    joined += u'\n';
  }
  add(pages_.Current());
  return joined;
}

}  // namespace tsuzuri::desktop
