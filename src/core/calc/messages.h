// SPDX-License-Identifier: MIT
#pragma once
// Box texts of the calculation language's errors.

#include "core/text.h"

namespace tsuzuri::calc {

// The name errors put the whole text given to VarIndex on the same line.
inline constexpr char16_t kBadNameFirst[] = u"(ER01-1)変数の値が間違っています。<";
inline constexpr char16_t kBadNameSecond[] = u"(ER01-2)変数の値が間違っています。<";

// The statement errors quote the statement on a second line (QuotedReport).
inline constexpr char16_t kBadStart[] = u"(ER02-1)構文エラーです";
inline constexpr char16_t kNoOperator[] = u"(ER02-2)比較エラーです";
inline constexpr char16_t kDoubleOperator[] = u"(ER02-3)比較重複エラーです";
inline constexpr char16_t kBadOperand[] = u"(ER02-4)構文エラーです";
inline constexpr char16_t kDivisionByZero[] = u"分母が０で除算はできません。";

}  // namespace tsuzuri::calc
