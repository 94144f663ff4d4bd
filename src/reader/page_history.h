// SPDX-License-Identifier: MIT
#pragma once
// The pages the reader has been shown, for the backlog: one entry a page, as
// it stood when it was cleared. A caption that grows the current page, or
// that is an earlier state of it (a load or a step back to the same page),
// stays the current page, so a page never enters twice as its growing
// prefixes; a caption that is neither (a load of another page) finishes the
// current one. Bounded: at most kMaxPages pages and kMaxChars characters of
// finished pages, the oldest going first.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/text.h"

namespace tsuzuri::reader {

class PageHistory {
 public:
  static constexpr size_t kMaxPages = 1000;         // the current page included
  static constexpr size_t kMaxChars = 1024 * 1024;  // of finished pages: 2 MiB of UTF-16

  void Shown(TextView caption);  // the page as the reader sees it now
  void Cleared();                // the story cleared the page
  const std::deque<Text>& Finished() const { return finished_; }  // oldest first
  const Text& Current() const { return current_; }
  size_t Pages() const { return finished_.size() + (current_.empty() ? 0 : 1); }
  // Pages finished so far, dropped ones and those before a Clear included:
  // a view that saw N of them appends the last FinishedEver() - N.
  uint64_t FinishedEver() const { return finished_ever_; }
  size_t FinishedChars() const { return finished_chars_; }
  void Clear();

 private:
  void DropOldest();

  std::deque<Text> finished_;
  Text current_;
  uint64_t finished_ever_ = 0;
  size_t finished_chars_ = 0;
};

}  // namespace tsuzuri::reader
