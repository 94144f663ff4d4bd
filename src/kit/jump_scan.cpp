// SPDX-License-Identifier: MIT
#include "kit/jump_scan.h"

#include "kit/cp932_chars.h"

namespace tsuzuri::kit {

namespace {

constexpr int kTargetCap = 99999;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The index of the first character at or after from that is c, or size.
size_t Find(const std::vector<Cp932Char>& chars, size_t from, char16_t c) {
  while (from < chars.size() && chars[from].ch != c) ++from;
  return from;
}

// first is at most chars.size(), as when the text ends in "\#"; the loop then adds nothing and the
// jump keeps size 0.
JumpDigits DigitsAt(const std::vector<Cp932Char>& chars, size_t first, uint32_t offset) {
  JumpDigits jump{offset, 0, 0, static_cast<int>(first) + 1};
  for (size_t i = first; i < chars.size() && IsDigit(chars[i].ch); ++i) {
    jump.size += 1;
    // Adding stops once the cap is reached, while size goes on counting: "1234567" grows to
    // 123456, is clipped to 99999 below, and has size 7.
    if (jump.target < kTargetCap) jump.target = jump.target * 10 + (chars[i].ch - u'0');
  }
  if (jump.target > kTargetCap) jump.target = kTargetCap;
  return jump;
}

}  // namespace

std::vector<JumpDigits> FindJumps(std::string_view bytes) {
  std::vector<Cp932Char> chars = SplitCp932(bytes);
  std::vector<JumpDigits> jumps;
  size_t i = 0;
  while (i < chars.size()) {
    if (chars[i].ch != u'\\' || i + 1 >= chars.size()) {
      ++i;
      continue;
    }
    char16_t letter = chars[i + 1].ch;
    size_t after = i + 2;
    if (letter == u'#') {
      // With nothing after "\#" there is no character to take an offset from, so the end of the
      // text stands in.
      uint32_t offset =
          after < chars.size() ? chars[after].offset : static_cast<uint32_t>(bytes.size());
      jumps.push_back(DigitsAt(chars, after, offset));
    } else if (letter == u'/') {
      // Without a closing mark Find gives chars.size(), so after lies one past it and the scan
      // ends.
      after = Find(chars, after, u'/') + 1;
    } else if ((letter == u'M' || letter == u'W') && after < chars.size() &&
               (chars[after].ch == u'P' || chars[after].ch == u'S' || chars[after].ch == u'R')) {
      after = Find(chars, after + 1, u'/') + 1;
    } else if (letter == u'[') {
      after = Find(chars, after, u']') + 1;
    }
    // Both characters of a command are passed together, so in "\\#5" the second backslash starts
    // no jump.
    i = after;
  }
  return jumps;
}

}  // namespace tsuzuri::kit
