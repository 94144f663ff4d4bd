// SPDX-License-Identifier: MIT
#include "core/choice/choice_body.h"

namespace tsuzuri::choice {

// Finds and copies bodies that end at an "@" outside parentheses. FindBody skips bodies by
// repeating ScanBody, and TakeBody stops by the same rule, so their depth counting must stay in
// step.
BodyEnd ScanBody(TextView block, size_t start) {
  BodyEnd end;
  int depth = 0;
  size_t p = start;
  for (; p < block.size() && !(block[p] == u'@' && depth == 0); ++p) {
    if (block[p] == u'(') ++depth;
    if (block[p] == u')' && --depth < 0) end.balanced = false;
  }
  end.close = p;
  end.closed = p < block.size();
  if (depth != 0) end.balanced = false;
  return end;
}

size_t FindBody(TextView block, size_t first, int n) {
  size_t p = first;
  // When the bodies run out, p may be one past the block's length; TakeBody then returns an empty
  // text.
  for (int c = 1; c < n && p < block.size(); ++c) p = ScanBody(block, p).close + 1;
  return p;
}

Text TakeBody(TextView block, size_t start, std::vector<size_t>* kept) {
  Text body;
  int depth = 0;
  auto keep = [&](size_t p) {
    body += block[p];
    if (kept) kept->push_back(p);
  };
  for (size_t p = start; p < block.size() && !(block[p] == u'@' && depth == 0); ++p) {
    char16_t c = block[p];
    if (c == u'(') {
      if (depth > 0) keep(p);
      ++depth;
    } else if (c == u')') {
      // Depth is tested before it drops, so "a(b(c))@" gives "ab(c)".
      if (depth > 1) keep(p);
      --depth;
    } else {
      keep(p);
    }
  }
  return body;
}

}  // namespace tsuzuri::choice
