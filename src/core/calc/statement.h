// SPDX-License-Identifier: MIT
#pragma once
// One statement of the calculation language taken apart: its operands, its
// operator and, when it goes on past its second operand, the joiner and tail.

#include <cstddef>
#include <cstdint>

#include "core/calc/vars.h"
#include "core/text.h"

namespace tsuzuri::calc {

// The operator characters, valued by their class.
enum class Op : int {
  kEqual = 0,       // =
  kNotEqual = 1,    // !
  kLess = 2,        // <
  kGreater = 3,     // >
  kSame = 4,        // ?
  kBoth = 5,        // &
  kAdd = 100,       // +
  kSubtract = 101,  // -
  kMultiply = 102,  // *
  kDivide = 103,    // /
};

inline constexpr int kNoTarget = -1;

struct Statement {
  Op op = Op::kEqual;
  int32_t left = 0;
  int32_t right = 0;       // read before any tail runs
  int target = kNoTarget;  // the second operand's cell, when it names one
  // A NUL is a joiner like any other character, so it cannot mark "no tail".
  bool has_tail = false;  // false when the statement ends at a space
  char16_t joiner = 0;
  TextView tail;  // the text after the joiner, to the end

  bool HasTail() const { return has_tail; }
};

// What keeps a statement from being read, in the order the reader meets them.
enum class Flaw : uint8_t {
  kNone,
  kRunsOff,         // the text ends where an operand or an operator is due
  kBadStart,        // ER02-1: neither a letter nor a digit first
  kBadName,         // ER01-2: a letter followed by neither letter, digit nor operator
  kOverflow,        // a number past 2147483647
  kNoOperator,      // ER02-2
  kDoubleOperator,  // ER02-3
  kBadOperand,      // ER02-4
};

// A statement's syntax, read without its variables: the one pass that the
// evaluation and the author's checks share. Indexes are into the text read.
struct Form {
  Flaw flaw = Flaw::kNone;
  size_t flaw_from = 0;     // the report quotes the text from here
  bool left_named = false;  // the first operand is a variable (then left_cell)
  int left_cell = kNoTarget;
  int32_t left_number = 0;
  size_t op_at = 0;
  Op op = Op::kEqual;
  size_t operand_at = 0;
  bool right_named = false;  // the second operand is a variable (then target)
  int target = kNoTarget;
  int32_t right_number = 0;
  size_t end_at = 0;  // the space, or the joiner
  bool has_tail = false;
  char16_t joiner = 0;
  TextView tail;
};

// Reads as far as the first flaw; the fields before it are filled.
Form ReadForm(TextView text);

// The box text of a form's flaw (not kNone), as the player reports it.
Text FlawReport(const Form& form, TextView text);

// Reads the operands, operator and terminator of text, in that order, with
// their errors (ER02-1, the first name, ER02-2, ER02-3, ER02-4, the second
// name) thrown as FatalError; running off the end is the invalid-call report.
Statement ScanStatement(TextView text, const Vars& vars);

// The value of left op right before it is held to 32 bits: -1 or 0 for the
// comparisons, the quotient rounded to the nearest integer (halves to the
// even one). The divisor must not be 0.
int64_t ExactValue(Op op, int64_t left, int64_t right);

// The value of left op right as a statement without tail yields it (before
// any store). Throws the overflow report quoting quote when it leaves 32 bits.
// The divisor must not be 0.
int32_t Operate(Op op, int32_t left, int32_t right, TextView quote);

}  // namespace tsuzuri::calc
