// SPDX-License-Identifier: MIT
#include "kit/lint_text.h"

#include <cstdio>

#include "core/runner/commands.h"

namespace tsuzuri::kit {

namespace {

// Finds command characters typed in full width and puts script characters into a form that
// messages can show. Narrow maps a full-width character to its half-width twin by a fixed shift,
// and the finders then ask FindCommand whether the result is a command.
constexpr char16_t kWideFirst = u'！';   // U+FF01, the full-width form of "!"
constexpr char16_t kWideLast = u'～';    // U+FF5E
constexpr char16_t kWideShift = 0xFEE0;  // full-width minus half-width

// "＃" is U+FF03, and less 0xFEE0 that is 0x23, "#"; other characters come back unchanged.
char16_t Narrow(char16_t c) {
  return c >= kWideFirst && c <= kWideLast ? static_cast<char16_t>(c - kWideShift) : c;
}

}  // namespace

std::string Shown(TextView t) { return ToUtf8(t); }

std::string Letter(char16_t c) {
  if (c < 0x20 || c == 0x7F) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
  }
  return ToUtf8(Text(1, c));
}

std::string HalfWidthCommand(char16_t c) {
  char16_t narrow = Narrow(c);
  if (narrow == c || runner::FindCommand(narrow) == nullptr) return "";
  return std::string(1, static_cast<char>(narrow));
}

bool IsWideDigit(char16_t c) { return c >= u'０' && c <= u'９'; }

std::vector<WideMark> FindWideMarks(TextView text) {
  std::vector<WideMark> marks;
  // Writing i + 1 < size keeps an empty text from wrapping below zero.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'￥' && text[i] != u'＼') continue;
    char16_t next = Narrow(text[i + 1]);
    if (runner::FindCommand(next) == nullptr) continue;
    std::string command = std::string(1, '\\') + static_cast<char>(next);
    marks.push_back({i, "a full-width " + Letter(text[i]) +
                            " is shown as text, not read as a command: write the half-width " +
                            command});
  }
  return marks;
}

}  // namespace tsuzuri::kit
