// SPDX-License-Identifier: MIT
#pragma once
// Laying the page out for a character terminal.

#include <string>
#include <vector>

#include "core/text.h"

namespace tsuzuri::terminal {

// Columns a character takes on a terminal: 2 for full-width characters (kanji,
// kana, full-width forms), 1 for the others, half-width katakana included.
int CharColumns(char16_t c);

// The page broken into lines of at most width columns (width >= 2): a carriage
// return or a line feed starts a new line, long lines wrap, and control
// characters show as spaces so that no story text can drive the terminal.
std::vector<Text> WrapPage(TextView page, int width);

}  // namespace tsuzuri::terminal
