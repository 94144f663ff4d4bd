// SPDX-License-Identifier: MIT
#pragma once
// How long auto-advance leaves a page on the screen: a base delay and a
// delay for each character of the page.

#include <cstddef>

namespace tsuzuri::reader {

struct AutoDelay {
  static constexpr int kMaxBaseMs = 60000;
  static constexpr int kMaxPerCharMs = 1000;
  int base_ms = 1500;
  int per_char_ms = 50;
  // Milliseconds for a page of chars characters, at most a day's worth.
  int For(size_t chars) const;
  bool operator==(const AutoDelay&) const = default;
};

}  // namespace tsuzuri::reader
