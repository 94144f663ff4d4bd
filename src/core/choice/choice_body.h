#pragma once
// Finding and taking out a body of a choice block. Positions are 0-based
// indexes into the block; every walk stops at the end of the block.

#include <cstddef>

#include "core/text.h"

namespace tsuzuri::choice {

// Index of body n (n >= 1), where body 1 starts at first. An "@" inside
// parentheses never ends a body.
size_t FindBody(TextView block, size_t first, int n);

// The body that starts at start, its outermost parentheses dropped.
Text TakeBody(TextView block, size_t start);

}  // namespace tsuzuri::choice
