#include "core/choice/choice_body.h"

namespace tsuzuri::choice {

namespace {

// Moves past body that starts at p and past its closing "@".
size_t SkipBody(TextView block, size_t p) {
  int depth = 0;
  while (p < block.size() && !(block[p] == u'@' && depth == 0)) {
    if (block[p] == u'(') ++depth;
    if (block[p] == u')') --depth;
    ++p;
  }
  return p + 1;
}

}  // namespace

size_t FindBody(TextView block, size_t first, int n) {
  size_t p = first;
  for (int c = 1; c < n && p < block.size(); ++c) p = SkipBody(block, p);
  return p;
}

Text TakeBody(TextView block, size_t start) {
  Text body;
  int depth = 0;
  for (size_t p = start; p < block.size() && !(block[p] == u'@' && depth == 0); ++p) {
    char16_t c = block[p];
    if (c == u'(') {
      if (depth > 0) body += c;
      ++depth;
    } else if (c == u')') {
      if (depth > 1) body += c;
      --depth;
    } else {
      body += c;
    }
  }
  return body;
}

}  // namespace tsuzuri::choice
