#include "desktop/page_history.h"

namespace tsuzuri::desktop {

namespace {
const QString kSeparator = QStringLiteral("\n――――――――――――――――\n");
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
