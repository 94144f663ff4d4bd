// SPDX-License-Identifier: MIT
#pragma once
// When a skip may turn the page, and when a held Ctrl starts one. A skip
// turns read pages only, unless the reader's setting lets it turn every
// page; either way it stops at a choice. So a fresh story does not skip at
// all until its pages have been read once.

#include <chrono>
#include <optional>

namespace tsuzuri::reader {

enum class SkipScope { kReadOnly, kAll };

struct SkipPolicy {
  SkipScope scope = SkipScope::kReadOnly;
  // Whether a skip turns the page it waits at; false stops the skip.
  bool MayTurn(bool at_choice, bool page_read) const {
    if (at_choice) return false;
    return page_read || scope == SkipScope::kAll;
  }
};

// Ctrl held alone this long starts a skip.
inline constexpr std::chrono::milliseconds kSkipHold{400};

// The held-Ctrl rule: Ctrl pressed, then kept down kSkipHold with no other
// key or button pressed meanwhile, starts a skip; Ctrl with any other key
// (Ctrl+Q, Ctrl+Plus) never does. Times come from the caller's clock.
class CtrlHold {
 public:
  using Time = std::chrono::steady_clock::time_point;
  void CtrlDown(Time now);  // a repeat of a Ctrl already down changes nothing
  void CtrlUp() { down_.reset(); }
  void OtherInput() { alone_ = false; }
  // Whether the skip starts now; once per press.
  bool StartsSkip(Time now, bool ctrl_held);
  // While Ctrl is down alone and has not yet started a skip: how long until
  // it does (for a timer that fired early).
  std::optional<std::chrono::milliseconds> Left(Time now) const;

 private:
  std::optional<Time> down_;
  bool alone_ = false;
};

}  // namespace tsuzuri::reader
