// SPDX-License-Identifier: MIT
#include "desktop/page_history.h"

#include <algorithm>

namespace tsuzuri::desktop {

namespace {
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
  if (finished_.size() >= kMaxPages) finished_.pop_front();  // room for the current page
}

QString PageHistory::Joined(QChar line_break) const {
  qsizetype size = current_.size();
  for (const QString& page : finished_) size += page.size() + kRule.size() + 2;
  QString joined;
  joined.reserve(size);
  auto add = [&](const QString& page) {
    const qsizetype from = joined.size();
    joined += page;
    if (line_break != u'\n') std::replace(joined.begin() + from, joined.end(), QChar(u'\n'), line_break);
  };
  for (const QString& page : finished_) {
    add(page);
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
