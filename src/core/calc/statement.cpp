// SPDX-License-Identifier: MIT
#include "core/calc/statement.h"

#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/error.h"

namespace tsuzuri::calc {

namespace {

[[noreturn]] void Fail(TextView message, TextView text) {
  throw FatalError(QuotedReport(message, text));
}

// Works on a value already computed in 64 bits, so overflow is found after the arithmetic: 65536 *
// 32768 gives 2147483648, one past the limit, and throws.
int32_t Checked(int64_t value, TextView quote) {
  if (value < INT32_MIN || value > INT32_MAX) Fail(kOverflowMessage, quote);
  return static_cast<int32_t>(value);
}

// The exact quotient rounded to the nearest integer, halves to the even one.
int64_t DivideRounded(int64_t left, int64_t right) {
  // C++ division truncates toward zero and the remainder takes the sign of left, hence the
  // absolute values below. 7 / 2 gives 3 rest 1: twice the rest equals the divisor and 3 is odd,
  // so the result is 4. 5 / 2 stays at 2, which is even.
  int64_t quotient = left / right;
  const int64_t twice_rest = 2 * (left % right < 0 ? -(left % right) : left % right);
  const int64_t magnitude = right < 0 ? -right : right;
  if (twice_rest > magnitude || (twice_rest == magnitude && quotient % 2 != 0)) {
    // The direction comes from the operands because a quotient of 0 has lost its sign: -2 / 3
    // truncates to 0 and must become -1.
    quotient += (left < 0) != (right < 0) ? -1 : 1;
  }
  return quotient;
}

int32_t Truth(bool value) { return value ? -1 : 0; }

// Index of the first character from `from` on that is neither a letter nor a
// digit; text.size() when the text has none.
size_t PassWord(TextView text, size_t from) {
  while (from < text.size() && CharClassOf(text[from]) > 200) ++from;
  return from;
}

// The cell of the name at the start of text (a letter first), or false for
// ER01-2, as VarIndex reads it.
bool ReadCell(TextView text, int& cell) {
  // Setting bit 0x20 folds upper case to lower, so both cases name the same cell.
  const int first = (text[0] | 0x20) - u'a';
  cell = 676 + first;
  // A space has class kClassOther, so it must be accepted here, before the class test below would
  // refuse it.
  if (text.size() == 1 || text[1] == u' ') return true;
  const int second = CharClassOf(text[1]);
  // "AB" gives cell 1. A digit or an operator in second place leaves the one-letter cell, so "A1"
  // reads as "A", cell 676.
  if (second == kClassLetter) cell = 26 * first + ((text[1] | 0x20) - u'a');
  return second != kClassOther;
}

// The number at the start of text as ParseNum reads it, or false past 32 bits.
bool ReadNumber(TextView text, int32_t& number) {
  const bool negative = !text.empty() && text[0] == u'-';
  int64_t value = 0;
  for (size_t i = negative ? 1 : 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Tested at each digit, so a long run of digits cannot overflow the 64-bit value. The limit
    // applies before the sign, so -2147483648 is refused too.
    if (value > INT32_MAX) return false;
  }
  number = static_cast<int32_t>(negative ? -value : value);
  return true;
}

Form Flawed(Form form, Flaw flaw, size_t from = 0) {
  form.flaw = flaw;
  form.flaw_from = from;
  return form;
}

// The second operand and the terminator, from form.operand_at on.
Form ReadRight(TextView text, Form form) {
  const TextView second = text.substr(form.operand_at);
  if (form.right_named) {
    if (!ReadCell(second, form.target)) return Flawed(form, Flaw::kBadName, form.operand_at);
  } else if (!ReadNumber(second, form.right_number)) {
    return Flawed(form, Flaw::kOverflow, form.operand_at);
  }
  // Letters and digits the operand did not use are passed over: "12AB " reads as 12 and ends at
  // the space.
  form.end_at = PassWord(text, form.operand_at + 1);
  if (form.end_at >= text.size()) return Flawed(form, Flaw::kRunsOff);
  // A space ends the statement and whatever follows it is ignored. In "1+2*3 " the joiner is '*'
  // and the tail is "3 ", which keeps its closing space.
  if (text[form.end_at] != u' ') {
    form.has_tail = true;
    form.joiner = text[form.end_at];
    form.tail = text.substr(form.end_at + 1);
  }
  return form;
}

}  // namespace

// For "AB+12 " the left cell is 1, op_at 2, operand_at 3, the right number 12 and end_at 5.
Form ReadForm(TextView text) {
  Form form;
  if (text.empty()) return Flawed(form, Flaw::kRunsOff);
  const int first = CharClassOf(text[0]);
  if (first == kClassOther) return Flawed(form, Flaw::kBadStart);
  form.left_named = first == kClassLetter;
  if (form.left_named) {
    if (!ReadCell(text, form.left_cell)) return Flawed(form, Flaw::kBadName);
  } else if (!ReadNumber(text, form.left_number)) {
    return Flawed(form, Flaw::kOverflow);
  }

  // Starting at 1 steps over a leading minus, so "-5+3 " finds its operator at 2.
  form.op_at = PassWord(text, 1);
  if (form.op_at >= text.size()) return Flawed(form, Flaw::kRunsOff);
  const int op = CharClassOf(text[form.op_at]);
  if (op == kClassOther) return Flawed(form, Flaw::kNoOperator);
  // PassWord stops only at classes up to 200 and kClassOther is gone, so op is one of the codes Op
  // lists.
  form.op = static_cast<Op>(op);

  form.operand_at = form.op_at + 1;
  if (form.operand_at >= text.size()) return Flawed(form, Flaw::kRunsOff);
  const int operand = CharClassOf(text[form.operand_at]);
  // A minus counts as an operator here, so only the first operand can carry a sign.
  if (operand >= 0 && operand <= 200) return Flawed(form, Flaw::kDoubleOperator);
  if (operand == kClassOther) return Flawed(form, Flaw::kBadOperand);
  form.right_named = operand == kClassLetter;
  return ReadRight(text, form);
}

Text FlawReport(const Form& form, TextView text) {
  const TextView quoted = text.substr(form.flaw_from);
  switch (form.flaw) {
    case Flaw::kBadName: {
      Text box(kBadNameSecond);
      box += quoted;
      box += u'>';
      return box;
    }
    case Flaw::kOverflow:
      return QuotedReport(kOverflowMessage, quoted);
    case Flaw::kBadStart:
      return QuotedReport(kBadStart, quoted);
    case Flaw::kNoOperator:
      return QuotedReport(kNoOperator, quoted);
    case Flaw::kDoubleOperator:
      return QuotedReport(kDoubleOperator, quoted);
    case Flaw::kBadOperand:
      return QuotedReport(kBadOperand, quoted);
    case Flaw::kRunsOff:
    case Flaw::kNone:
      break;
  }
  return QuotedReport(kInvalidCallMessage, quoted);
}

Statement ScanStatement(TextView text, const Vars& vars) {
  const Form form = ReadForm(text);
  if (form.flaw != Flaw::kNone) throw FatalError(FlawReport(form, text));
  Statement s;
  s.op = form.op;
  // Variables are read now, so a store made later by the tail does not change these operands.
  s.left = form.left_named ? vars[form.left_cell] : form.left_number;
  s.target = form.right_named ? form.target : kNoTarget;
  s.right = form.right_named ? vars[form.target] : form.right_number;
  s.has_tail = form.has_tail;
  s.joiner = form.joiner;
  s.tail = form.tail;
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
      // Two equal zeros yield 0, not -1.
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
  // Dividing -2147483648 by -1 is exact in 64 bits and ends in the overflow report.
  return Checked(ExactValue(op, left, right), quote);
}

}  // namespace tsuzuri::calc
