// SPDX-License-Identifier: MIT
#pragma once
// Finding and taking out a body of a choice block. Positions are 0-based
// indexes into the block; every walk stops at the end of the block.

#include <cstddef>
#include <vector>

#include "core/text.h"

namespace tsuzuri::choice {

// Where a body that starts at start ends: at the first "@" outside
// parentheses, or at the end of the block when there is none.
struct BodyEnd {
  size_t close = 0;      // index of that "@"; the block's length when none
  bool closed = false;   // an "@" was found
  bool balanced = true;  // depth never went below 0 and is 0 at close
};

BodyEnd ScanBody(TextView block, size_t start);

// Index of body n (n >= 1), where body 1 starts at first. An "@" inside
// parentheses never ends a body.
size_t FindBody(TextView block, size_t first, int n);

// The body that starts at start, its outermost parentheses dropped. With
// kept, the block index of each character of the body is appended to it.
Text TakeBody(TextView block, size_t start, std::vector<size_t>* kept = nullptr);

}  // namespace tsuzuri::choice
