// SPDX-License-Identifier: MIT
#pragma once
// Script text: one UTF-16 code unit per character. Every CP932 character lies
// in the BMP, so positions here are the script's 1-based character positions
// (index i holds position i + 1).

#include <cstdint>
#include <string>
#include <string_view>

namespace tsuzuri {

using Text = std::u16string;
using TextView = std::u16string_view;

inline constexpr char16_t kCarriageReturn = u'\r';
inline constexpr char16_t kBackslash = u'\\';

// The character at 1-based position pos, or the empty text beyond either end.
Text CharAt(TextView text, int64_t pos);

// The characters from 1-based position from to the end (empty past the end).
Text TextFrom(TextView text, int64_t from);

std::string ToUtf8(TextView text);
// Appends one code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, uint32_t code_point);
// Invalid UTF-8 sequences become U+FFFD.
Text FromUtf8(std::string_view utf8);

// Decimal digits, with "-" in front of a negative value.
Text DecimalText(int64_t value);

}  // namespace tsuzuri
