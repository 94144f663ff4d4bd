// SPDX-License-Identifier: MIT
// Checks the evaluator against a plain recursive reading of the language that
// copies its texts at every step, over many generated statements: the
// evaluator's frames and reused buffers must not change a single outcome.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/calc/eval_stmt.h"
#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/error.h"

namespace tsuzuri::calc {
namespace {

// Truth values of the language are numbers: -1 for true, 0 for false. They can be stored, compared
// and calculated with like any other value.
int64_t Truth(bool value) { return value ? -1 : 0; }

// Rounds 2l / 2r to nearest, halves to even, by way of round-half-up.
int64_t RoundedQuotient(int64_t l, int64_t r) {
  // Moving the sign to l keeps the quotient and makes the divisor positive, as the floor below
  // needs. In 64 bits even INT32_MIN can be negated. r must not be 0; Reference rejects that
  // before it calls.
  if (r < 0) l = -l, r = -r;
  const int64_t n = 2 * l + r;
  const int64_t d = 2 * r;
  // C++ division cuts toward zero, so a negative remainder means the floor is one lower.
  int64_t up = n / d - (n % d < 0 ? 1 : 0);  // floor(l / r + 1/2)
  // No remainder means l / r lay exactly halfway and was rounded up, so an odd result steps down
  // to the even one. 5/2 gives n = 12, d = 4, up = 3, then 2; 7/2 gives 16 / 4 = 4, which stays.
  if (n % d == 0 && up % 2 != 0) --up;
  return up;
}

// Splits t into first operand, operator, second operand and an optional tail after a joining
// character, then recurses on the tail or on a rewritten text. There is no precedence: "1+2*3 "
// becomes "3*3 " and yields 9.
int32_t Reference(const Text& t, Vars& vars) {
  const auto fail = [&](TextView message) { throw FatalError(QuotedReport(message, t)); };
  const auto class_at = [&](const Text& text, size_t pos) {  // 1-based
    // Reading past the end is an error of its own, which is why a statement needs its closing
    // space.
    if (pos > text.size()) fail(kInvalidCallMessage);
    return CharClass(text.substr(pos - 1, 1));
  };
  // Classes as used below: -1 belongs to no part of a statement, 0 to 5 are = ! < > ? &, 100 to
  // 103 are + - * /, and those above 200 continue an operand, with 999 starting a name.
  const int first = CharClass(t);
  if (first == -1) fail(kBadStart);
  const int64_t l = first == 999 ? vars[VarIndex(t)] : ParseNum(t);
  // The search starts at the second character, so a leading "-" belongs to the first operand and
  // is not taken for the operator.
  size_t i = 2;
  while (class_at(t, i) > 200) ++i;
  const int op = class_at(t, i);
  if (op == -1) fail(kNoOperator);
  const int next = class_at(t, i + 1);
  if (next >= 0 && next <= 200) fail(kDoubleOperator);
  if (next == -1) fail(kBadOperand);
  const Text second = t.substr(i);
  int target = -1;
  int64_t r;
  // The second operand's value is read before the tail runs, since the tail may store into the
  // same cell.
  if (next == 999) {
    target = VarIndex(second);
    r = vars[target];
  } else {
    r = ParseNum(second);
  }
  size_t j = i + 1;
  while (class_at(t, j) > 200) ++j;
  // A space ends the statement and whatever follows it is ignored. Any other character that stops
  // the operand becomes the joiner, even a comma.
  const bool has_tail = t[j - 1] != u' ';
  const Text joiner = has_tail ? t.substr(j - 1, 1) : Text();
  const Text tail = has_tail ? t.substr(j) : Text();
  if (op == 103 && r == 0) fail(kDivisionByZero);

  // The arithmetic is done in 64 bits, where the product of two 32-bit values fits, so the range
  // check sees the exact result.
  const auto check = [&](int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) fail(kOverflowMessage);
    return v;
  };
  const auto rewrite = [&](int64_t x) { return Reference(DecimalText(x) + joiner + tail, vars); };
  const auto after = [&](int64_t x) { return has_tail ? rewrite(x) : x; };
  int64_t result = 0;
  switch (op) {
    // With a tail, this case and the next three use the tail's value in place of r.
    case 0:
      result = has_tail ? check(l + Reference(tail, vars)) : l;
      break;
    case 1:
      result = Truth(l != (has_tail ? Reference(tail, vars) : r));
      break;
    case 2:
      result = Truth(l < (has_tail ? Reference(tail, vars) : r));
      break;
    case 3:
      result = Truth(l > (has_tail ? Reference(tail, vars) : r));
      break;
    case 4:
      result = after(Truth(l == r));
      break;
    case 100:
      result = after(check(l + r));
      break;
    case 101:
      result = after(check(l - r));
      break;
    case 102:
      result = after(check(l * r));
      break;
    case 103:
      result = after(check(RoundedQuotient(l, r)));
      break;
    case 5:
      if (!has_tail) {
        result = Truth(l == r && l != 0);
        break;
      }
      // Finds the end of the part to calculate before comparing: arithmetic goes on, a comparison
      // operator or a foreign character stops it. In "9&1+2*3?9 " the part is "1+2*3 ", which is 9
      // and equals l, so "-1?9 " is evaluated next and yields 0.
      size_t s = 2;
      while (class_at(tail, s) >= 100) ++s;
      const int64_t v = Reference(DecimalText(r) + joiner + tail.substr(0, s - 1) + u" ", vars);
      // With nothing left after the part, "+0 " makes the bare truth value a complete statement.
      const Text link = tail[s - 1] == u' ' ? Text(u"+0 ") : tail.substr(s - 1, 1);
      result = Reference(DecimalText(Truth(l == v)) + link + tail.substr(s), vars);
      break;
  }
  // A name as second operand receives the result last, after any stores of the tail, and the call
  // yields 0. An outer call waiting for this one therefore goes on with 0.
  if (target >= 0) {
    vars[target] = static_cast<int32_t>(result);
    return 0;
  }
  return static_cast<int32_t>(result);
}

// Yield and cells are compared together, because a statement can store into a cell and fail
// afterwards.
struct Outcome {
  std::string what;  // the yield, or the box text
  Vars vars;
};

// The cells come by value, so both evaluators start from the same ones. They are copied out after
// the catch to include stores made before an error.
template <typename Eval>
Outcome Evaluate(Eval eval, const Text& stmt, Vars vars) {
  Outcome out;
  try {
    out.what = std::to_string(eval(stmt, vars));
  } catch (const FatalError& e) {
    out.what = ToUtf8(e.BoxText());
  }
  out.vars = vars;
  return out;
}

// Builds mostly well-formed statements of one to seven operands, with some noise to reach the
// error paths. A seed repeats its sequence under one standard library; how the distribution draws
// may differ between libraries.
class StatementGenerator {
 public:
  explicit StatementGenerator(uint32_t seed) : rng_(seed) {}

  Text Next() {
    Text s = Operand(true);
    const int ops = Pick(7);
    for (int k = 0; k < ops; ++k) {
      s += Choose(kOperators);
      if (Pick(40) == 0) s += Choose(kNoise);
      s += Operand(false);
    }
    // About one statement in thirty lacks its closing space, which leads to running off the end.
    // Noise after the space checks that the rest is ignored.
    if (Pick(30) != 0) s += u' ';
    if (Pick(8) == 0) s += Choose(kNoise);
    return s;
  }

  Vars NextVars() {
    static const int32_t kValues[] = {0, 1, 2, 3, -1, 5, 7, INT32_MAX, INT32_MIN, 65536};
    Vars vars;
    for (const char16_t* name : {u"A", u"B", u"AB", u"C"}) {
      vars[VarIndex(name)] = kValues[Pick(std::size(kValues))];
    }
    return vars;
  }

 private:
  // "&", "+" and "?" are listed twice and so drawn twice as often as the others.
  static constexpr const char16_t* kOperators[] = {u"=", u"!", u"<", u">", u"?", u"&", u"&",
                                                   u"+", u"-", u"*", u"/", u"+", u"?"};
  static constexpr const char16_t* kNoise[] = {u" ", u",", u"、", u"=", u"-", u"x"};
  static constexpr const char16_t* kOperands[] = {
      u"A", u"B", u"AB", u"ab", u"C", u"0", u"1", u"2", u"3", u"7", u"10", u"2147483647", u"65536"};

  Text Operand(bool first) {
    // A minus sign is put before first operands alone; after an operator it would be a doubled
    // operator and end the statement in an error.
    if (first && Pick(6) == 0) return Text(u"-") + Choose(kOperands);
    return Choose(kOperands);
  }
  template <size_t N>
  const char16_t* Choose(const char16_t* const (&items)[N]) {
    return items[Pick(N)];
  }
  int Pick(size_t n) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, n - 1)(rng_));
  }

  std::mt19937 rng_;
};

TEST(EvalStmtReference, GeneratedStatementsAgree) {
  StatementGenerator gen(20240601);
  for (int n = 0; n < 100000; ++n) {
    const Text stmt = gen.Next();
    const Vars vars = gen.NextVars();
    const Outcome want = Evaluate(Reference, stmt, vars);
    const Outcome got = Evaluate(EvalStmt, stmt, vars);
    ASSERT_EQ(got.what, want.what) << ToUtf8(stmt);
    // Comparing all cells at once keeps the usual case quick; the loop runs on a difference, to
    // name the cell.
    if (got.vars.cells == want.vars.cells) continue;
    for (int cell = 0; cell < kVarCells; ++cell) {
      ASSERT_EQ(got.vars[cell], want.vars[cell]) << ToUtf8(stmt) << " cell " << cell;
    }
  }
}

}  // namespace
}  // namespace tsuzuri::calc
