// SPDX-License-Identifier: MIT
#pragma once
// The operand scanners of the calculation language.

#include <array>
#include <cstdint>

#include "core/text.h"

namespace tsuzuri::calc {

inline constexpr int kClassLetter = 999;
inline constexpr int kClassDigit = 998;
inline constexpr int kClassOther = -1;

namespace detail {
constexpr std::array<int16_t, 128> MakeClassTable() {
  std::array<int16_t, 128> table{};
  table.fill(kClassOther);
  const char16_t operators[] = u"=!<>?&";
  for (int i = 0; i < 6; ++i) table[operators[i]] = static_cast<int16_t>(i);
  const char16_t arithmetic[] = u"+-*/";
  for (int i = 0; i < 4; ++i) table[arithmetic[i]] = static_cast<int16_t>(100 + i);
  for (char16_t c = u'A'; c <= u'Z'; ++c) table[c] = table[c + 32] = kClassLetter;
  for (char16_t c = u'0'; c <= u'9'; ++c) table[c] = kClassDigit;
  return table;
}
inline constexpr std::array<int16_t, 128> kClassTable = MakeClassTable();
}  // namespace detail

// Class of one character: the operator codes 0..5 and 100..103, kClassLetter
// for ASCII letters, kClassDigit for ASCII digits, kClassOther for the rest.
constexpr int CharClassOf(char16_t c) { return c < 128 ? detail::kClassTable[c] : kClassOther; }

// Class of the first character; throws the invalid-call report on empty text.
int CharClass(TextView text);
// Cell 0..701 of the name at the start of text; throws ER01-1/ER01-2, or the
// invalid-call report on empty text.
int VarIndex(TextView text);
// The decimal number at the start of text, 0 when none; throws the overflow
// report past 2147483647.
int32_t ParseNum(TextView text);

// The one- or two-letter upper-case name of a cell 0..701 ("AB", "Z"); the
// empty text for any other cell.
Text VarName(int cell);

}  // namespace tsuzuri::calc
