// SPDX-License-Identifier: MIT
#pragma once
// The state of one run. Positions are the script's 1-based ones: the step
// examines position p + 1, which is index p of t.

#include <cstdint>

#include "core/text.h"

namespace tsuzuri::runner {

inline constexpr int32_t kNoChar = -1;

struct Run {
  Text t;         // the working text T
  int32_t L = 0;  // its end mark
  int32_t p = 0;  // the cursor
  bool trace = false;
  Text out;  // the step's output

  // The character at 1-based pos, kNoChar beyond either end.
  int32_t At(int64_t pos) const {
    return pos >= 1 && pos <= L ? static_cast<int32_t>(t[pos - 1]) : kNoChar;
  }
  // The characters from 1-based pos to the end (empty past the end).
  TextView From(int64_t pos) const {
    if (pos < 1) pos = 1;
    return pos > L ? TextView() : TextView(t).substr(pos - 1);
  }
  // Replaces T; the next step examines position 1 of the new text.
  void Replace(Text text) {
    t = std::move(text);
    L = static_cast<int32_t>(t.size());
    p = -1;
  }
};

}  // namespace tsuzuri::runner
