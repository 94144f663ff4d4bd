// SPDX-License-Identifier: MIT
#include "reader/auto_timing.h"

#include <algorithm>
#include <cstdint>

namespace tsuzuri::reader {

// Adds up in 64 bits, with chars capped so the product cannot overflow: by default 100 characters
// give 1500 + 50 × 100 = 6500 ms.
int AutoDelay::For(size_t chars) const {
  constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;
  const int64_t ms =
      int64_t(base_ms) + int64_t(per_char_ms) * int64_t(std::min<size_t>(chars, kDayMs));
  return static_cast<int>(std::clamp<int64_t>(ms, 0, kDayMs));
}

}  // namespace tsuzuri::reader
