// SPDX-License-Identifier: MIT
#include "core/calc/statement.h"

#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/error.h"

namespace tsuzuri::calc {

namespace {

// Takes a statement apart from left to right and computes the value of a single operator.
// ScanStatement throws at the first part it cannot accept, so the order of its checks decides
// which error is reported. Values are worked out in 64 bits and narrowed only at the end, where
// overflow is caught.
[[noreturn]] void Fail(TextView message, TextView text) {
  throw FatalError(QuotedReport(message, text));
}

// Index of the first character from `from` on that is neither a letter nor a
// digit; a text that has none makes the scan run off its end.
size_t PassWord(TextView text, size_t from) {
  while (from < text.size() && CharClassOf(text[from]) > 200) ++from;
  // This is why a closing space is needed: "A=5" ends up here, "A=5 " does not.
  if (from >= text.size()) Fail(kInvalidCallMessage, text);
  return from;
}

int32_t Checked(int64_t value, TextView quote) {
  if (value < INT32_MIN || value > INT32_MAX) Fail(kOverflowMessage, quote);
  return static_cast<int32_t>(value);
}

// The exact quotient rounded to the nearest integer, halves to the even one.
int64_t DivideRounded(int64_t left, int64_t right) {
  int64_t quotient = left / right;
  const int64_t twice_rest = 2 * (left % right < 0 ? -(left % right) : left % right);
  const int64_t magnitude = right < 0 ? -right : right;
  // Division truncates toward zero, so the doubled remainder shows which side is nearer. 7/2
  // truncates to 3 with a tie and becomes 4; 5/2 ties at 2, already even, and stays.
  if (twice_rest > magnitude || (twice_rest == magnitude && quotient % 2 != 0)) {
    // The direction comes from the operands because the quotient may be 0 and carry no sign: -3/4
    // truncates to 0 and must become -1.
    quotient += (left < 0) != (right < 0) ? -1 : 1;
  }
  return quotient;
}

int32_t Truth(bool value) { return value ? -1 : 0; }

}  // namespace

Statement ScanStatement(TextView text, const Vars& vars) {
  Statement s;
  const int first = CharClass(text);
  if (first == kClassOther) Fail(kBadStart, text);
  // An operator is accepted as first character, which lets "-5+3 " start with -5; the scan from
  // index 1 below then steps over the sign.
  s.left = first == kClassLetter ? vars[VarIndex(text)] : ParseNum(text);

  const size_t op_at = PassWord(text, 1);
  const int op = CharClassOf(text[op_at]);
  if (op == kClassOther) Fail(kNoOperator, text);
  s.op = static_cast<Op>(op);

  const size_t operand_at = op_at + 1;
  if (operand_at >= text.size()) Fail(kInvalidCallMessage, text);
  const int operand = CharClassOf(text[operand_at]);
  // A sign counts as an operator here, so "A=-5 " is refused although a first operand may be
  // negative.
  if (operand >= 0 && operand <= 200) Fail(kDoubleOperator, text);
  if (operand == kClassOther) Fail(kBadOperand, text);
  const TextView second = text.substr(operand_at);
  if (operand == kClassLetter) {
    s.target = VarIndex(second);
    s.right = vars[s.target];
  } else {
    s.right = ParseNum(second);
  }

  const size_t end_at = PassWord(text, operand_at + 1);
  // Only a space ends the statement. "A=5+3 " yields joiner "+" and tail "3 ", which keeps its
  // closing space for the next scan.
  if (text[end_at] != u' ') {
    s.has_tail = true;
    s.joiner = text[end_at];
    s.tail = text.substr(end_at + 1);
  }
  return s;
}

int64_t ExactValue(Op op, int64_t left, int64_t right) {
  switch (op) {
    case Op::kEqual:
      return left;
    case Op::kNotEqual:
      return Truth(left != right);
    case Op::kLess:
      return Truth(left < right);
    case Op::kGreater:
      return Truth(left > right);
    case Op::kSame:
      return Truth(left == right);
    case Op::kBoth:
      // Equal operands are not enough: 2&2 gives -1, but 0&0 gives 0.
      return Truth(left == right && left != 0);
    case Op::kAdd:
      return left + right;
    case Op::kSubtract:
      return left - right;
    case Op::kMultiply:
      return left * right;
    case Op::kDivide:
      return DivideRounded(left, right);
  }
  return 0;
}

int32_t Operate(Op op, int32_t left, int32_t right, TextView quote) {
  return Checked(ExactValue(op, left, right), quote);
}

}  // namespace tsuzuri::calc
