// SPDX-License-Identifier: MIT
#include "reader/page_history.h"

namespace tsuzuri::reader {

// Sorts each caption on show into the current page or a new one: one that neither extends the
// current text nor is a prefix of it finishes that page first, and each finish trims the oldest.
void PageHistory::Shown(TextView caption) {
  const bool grows = caption.starts_with(current_);
  const bool earlier = TextView(current_).starts_with(caption);
  if (!grows && !earlier) Cleared();
  current_.assign(caption);
}

void PageHistory::Cleared() {
  if (current_.empty()) return;
  finished_chars_ += current_.size();
  finished_.push_back(std::move(current_));
  current_.clear();
  ++finished_ever_;
  DropOldest();
}

// Room is kept for the current page within kMaxPages.
void PageHistory::DropOldest() {
  // At 1000 finished pages the front goes, leaving 999; a single page longer than kMaxChars stays.
  while (!finished_.empty() &&
         (finished_.size() >= kMaxPages || (finished_chars_ > kMaxChars && finished_.size() > 1))) {
    finished_chars_ -= finished_.front().size();
    finished_.pop_front();
  }
}

void PageHistory::Clear() {
  finished_.clear();
  current_.clear();
  finished_chars_ = 0;
}

}  // namespace tsuzuri::reader
