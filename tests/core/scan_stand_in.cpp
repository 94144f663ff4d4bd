// Built only while the scanners have no source yet: names and numbers
// without the error reports.
#include "core/calc/scan.h"
#include "core/error.h"

namespace tsuzuri::calc {

namespace {

// Maps variable names to cell numbers and back, and reads decimal text into 32 bits. Letter folds
// case for both CharClass and VarIndex. Two-letter names fill cells 0 to 675, single letters 676
// to 701, and VarName reverses that in capitals.
int Letter(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - u'a';
  if (c >= u'A' && c <= u'Z') return c - u'A';
  return -1;
}

}  // namespace

int CharClass(TextView text) {
  if (text.empty()) throw FatalError(kInvalidCallMessage);
  if (Letter(text[0]) >= 0) return kClassLetter;
  if (text[0] >= u'0' && text[0] <= u'9') return kClassDigit;
  return kClassOther;
}

int VarIndex(TextView text) {
  int first = text.empty() ? -1 : Letter(text[0]);
  if (first < 0) throw FatalError(u"ER01-1");
  int second = text.size() > 1 ? Letter(text[1]) : -1;
  // "AB" gives 1 and "Z" gives 676 + 25 = 701; "A1" counts as "A".
  return second < 0 ? 676 + first : first * 26 + second;
}

int32_t ParseNum(TextView text) {
  int64_t value = 0;
  size_t i = 0;
  bool negative = !text.empty() && text[0] == u'-';
  if (negative) ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Stops long digit strings before int64_t overflows; 2147483648 itself passes, being valid
    // when negative.
    if (value > 2147483648LL) break;
  }
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL)
    throw FatalError(QuotedReport(kOverflowMessage, text));
  return static_cast<int32_t>(value);
}

Text VarName(int cell) {
  if (cell >= 676) return Text(1, static_cast<char16_t>(u'A' + cell - 676));
  return Text{static_cast<char16_t>(u'A' + cell / 26), static_cast<char16_t>(u'A' + cell % 26)};
}

}  // namespace tsuzuri::calc
