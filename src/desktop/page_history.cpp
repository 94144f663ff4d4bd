// SPDX-License-Identifier: MIT
#include "desktop/page_history.h"

#include <algorithm>

namespace tsuzuri::desktop {

namespace {
// Keeps the pages shown so far and joins them into one text, with this rule after each finished
// page. Shown takes a caption that begins with the current page as that page growing, and
// otherwise files the current page through Cleared: ab then abc is one page, and x after that
// makes abc a finished one.
const QString kRule = QStringLiteral("――――――――――――――――");
}

void PageHistory::Shown(const QString& caption) {
  if (!caption.startsWith(current_)) Cleared();
  current_ = caption;
}

void PageHistory::Cleared() {
  if (current_.isEmpty()) return;
  finished_.push_back(std::move(current_));
  current_ = QString();
  ++finished_ever_;
  // At most kMaxPages - 1 finished pages remain, while finished_ever_ goes on counting the dropped
  // ones.
  if (finished_.size() >= kMaxPages) finished_.pop_front();  // room for the current page
}

QString PageHistory::Joined(QChar line_break, size_t from) const {
  const auto first =
      finished_.begin() + static_cast<std::ptrdiff_t>(std::min(from, finished_.size()));
  qsizetype size = current_.size();
  for (auto page = first; page != finished_.end(); ++page) size += page->size() + kRule.size() + 2;
  QString joined;
  joined.reserve(size);
  auto add = [&](const QString& page) {
    const qsizetype from = joined.size();
    joined += page;
    // Only the page just added is converted; the line feed after each rule stays.
    if (line_break != u'\n') std::replace(joined.begin() + from, joined.end(), QChar(u'\n'), line_break);
  };
  for (auto page = first; page != finished_.end(); ++page) {
    add(*page);
    joined += line_break;
    joined += kRule;
    joined += u'\n';
  }
  add(current_);
  return joined;
}

void PageHistory::Clear() {
  finished_.clear();
  current_.clear();
}

}  // namespace tsuzuri::desktop
