// SPDX-License-Identifier: MIT
#pragma once
// How lint shows script text in its messages, and the full-width look-alikes
// of command characters that a Japanese keyboard types.

#include <string>
#include <vector>

#include "core/text.h"

namespace tsuzuri::kit {

std::string Shown(TextView t);
// One character as the message shows it: control characters as U+XXXX.
std::string Letter(char16_t c);

// The half-width command letter that full-width c stands for ("#" for "＃"),
// "" when c is no full-width form of a command letter.
std::string HalfWidthCommand(char16_t c);
bool IsWideDigit(char16_t c);

struct WideMark {
  size_t at = 0;  // 0-based index in the text
  std::string message;
};

// A full-width yen sign or backslash before a command letter: the author
// meant the script's backslash.
std::vector<WideMark> FindWideMarks(TextView text);

}  // namespace tsuzuri::kit
