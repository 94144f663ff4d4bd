// SPDX-License-Identifier: MIT
#include "cli/terminal/page_layout.h"

namespace tsuzuri::terminal {

namespace {

struct Range {
  char16_t first;
  char16_t last;
};

// The wide blocks of the BMP; everything else is one column.
constexpr Range kWide[] = {
    {0x1100, 0x115F},  // Hangul Jamo initials
    {0x2E80, 0x303E},  // CJK radicals, punctuation
    {0x3041, 0x33FF},  // kana, CJK symbols
    {0x3400, 0x4DBF},  // CJK extension A
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xA000, 0xA4CF},  // Yi
    {0xAC00, 0xD7A3},  // Hangul syllables
    {0xF900, 0xFAFF},  // CJK compatibility ideographs
    {0xFE30, 0xFE4F},  // CJK compatibility forms
    {0xFF00, 0xFF60},  // full-width forms
    {0xFFE0, 0xFFE6},  // full-width signs
};

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

int CharColumns(char16_t c) {
  for (const Range& r : kWide) {
    if (c >= r.first && c <= r.last) return 2;
  }
  return 1;
}

std::vector<Text> WrapPage(TextView page, int width) {
  std::vector<Text> lines(1);
  int used = 0;
  for (char16_t c : page) {
    if (IsBreak(c)) {
      lines.emplace_back();
      used = 0;
      continue;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u' ';
    int columns = CharColumns(c);
    if (used + columns > width) {
      lines.emplace_back();
      used = 0;
    }
    lines.back() += c;
    used += columns;
  }
  return lines;
}

}  // namespace tsuzuri::terminal
