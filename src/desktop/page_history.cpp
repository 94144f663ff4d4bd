#include "desktop/page_history.h"

namespace tsuzuri::desktop {

namespace {
const QString kSeparator = QStringLiteral("\n――――――――――――――――\n");
}

void PageHistory::Shown(const QString& caption) {
  if (caption.startsWith(current_)) {
    current_ = caption;
    return;
  }
  if (!current_.isEmpty()) finished_.push_back(current_);
  if (finished_.size() >= kMaxPages) finished_.pop_front();  // room for the current page
  current_ = caption;
}

QString PageHistory::Joined() const {
  qsizetype size = current_.size();
  for (const QString& page : finished_) size += page.size() + kSeparator.size();
  QString joined;
  joined.reserve(size);
  for (const QString& page : finished_) {
    joined += page;
    joined += kSeparator;
  }
  joined += current_;
  return joined;
}

void PageHistory::Clear() {
  finished_.clear();
  current_.clear();
}

}  // namespace tsuzuri::desktop
