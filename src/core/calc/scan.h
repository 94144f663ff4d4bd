#pragma once
// The operand scanners of the calculation language.

#include <cstdint>

#include "core/text.h"

namespace tsuzuri::calc {

inline constexpr int kClassLetter = 999;
inline constexpr int kClassDigit = 998;
inline constexpr int kClassOther = -1;

// Class of the first character; throws the invalid-call report on empty text.
int CharClass(TextView text);
// Cell 0..701 of the name at the start of text; throws ER01-1/ER01-2, or the
// invalid-call report on empty text.
int VarIndex(TextView text);
// The decimal number at the start of text, 0 when none; throws the overflow
// report past 2147483647.
int32_t ParseNum(TextView text);

// The one- or two-letter upper-case name of a cell 0..701 ("AB", "Z").
Text VarName(int cell);

}  // namespace tsuzuri::calc
