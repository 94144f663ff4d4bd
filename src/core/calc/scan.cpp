// SPDX-License-Identifier: MIT
#include "core/calc/scan.h"

#include "core/calc/messages.h"
#include "core/error.h"

namespace tsuzuri::calc {

namespace {

// Reads the operand at the start of a text as a cell number or a decimal value, and turns cell
// numbers back into names. The readers take only a prefix and ignore what follows, so a caller has
// to find the operand's end itself.
[[noreturn]] void ThrowBadName(const char16_t* message, TextView text) {
  Text box(message);
  box += text;
  box += u'>';
  throw FatalError(std::move(box));
}

constexpr char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

}  // namespace

int CharClass(TextView text) {
  if (text.empty()) throw FatalError(QuotedReport(kInvalidCallMessage, text));
  return CharClassOf(text[0]);
}

int VarIndex(TextView text) {
  if (text.empty()) throw FatalError(QuotedReport(kInvalidCallMessage, text));
  if (CharClassOf(text[0]) != kClassLetter) ThrowBadName(kBadNameFirst, text);
  const int first = Upper(text[0]) - u'A';
  // One-letter names sit after the 676 two-letter cells: "C" gives 678, while "AC" gives 2.
  const int single = 676 + first;
  if (text.size() == 1 || text[1] == u' ') return single;
  const int second_class = CharClassOf(text[1]);
  if (second_class == kClassLetter) return 26 * first + (Upper(text[1]) - u'A');
  if (second_class == kClassOther) ThrowBadName(kBadNameSecond, text);
  // A digit or operator ends the name after one letter, so "A1" and "A+" both give 676.
  return single;
}

int32_t ParseNum(TextView text) {
  const bool negative = !text.empty() && text[0] == u'-';
  int64_t value = 0;
  for (size_t i = negative ? 1 : 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Checked after each digit, so the 64-bit value cannot wrap however long the number is. The
    // sign is applied later, so "-2147483648" throws too.
    if (value > INT32_MAX) throw FatalError(QuotedReport(kOverflowMessage, text));
  }
  return static_cast<int32_t>(negative ? -value : value);
}

Text VarName(int cell) {
  if (cell < 0 || cell >= 702) return Text();
  if (cell >= 676) return Text(1, static_cast<char16_t>(u'A' + cell - 676));
  Text name(2, u'A');
  name[0] = static_cast<char16_t>(u'A' + cell / 26);
  name[1] = static_cast<char16_t>(u'A' + cell % 26);
  return name;
}

}  // namespace tsuzuri::calc
