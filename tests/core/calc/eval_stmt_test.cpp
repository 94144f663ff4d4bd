// SPDX-License-Identifier: MIT
#include "core/calc/eval_stmt.h"

#include <gtest/gtest.h>

#include <vector>

#include "calc_test_util.h"

namespace tsuzuri::calc {
namespace {

using testing::BoxTextOf;
using Cells = std::vector<std::pair<const char16_t*, int32_t>>;

// One statement with the cells it starts from and the outcome it must have. Cells not listed in
// before start at 0, and those not listed in changed must keep their value.
struct EvalCase {
  const char16_t* stmt;  // as the callers pass it, closing space included
  Cells before;
  Cells changed;  // the cells the statement writes, with their new values
  int32_t yields;
};

// Works on its own copy, so the starting cells and the expected ones can be built from the same
// value.
Vars Apply(Vars vars, const Cells& cells) {
  for (const auto& [name, value] : cells) vars[VarIndex(name)] = value;
  return vars;
}

// Compares every cell and not just the listed ones, so a store into a wrong cell fails too.
void ExpectCases(const std::vector<EvalCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.stmt));
    Vars vars = Apply(Vars{}, c.before);
    const Vars expected = Apply(vars, c.changed);
    EXPECT_EQ(EvalStmt(c.stmt, vars), c.yields);
    for (int cell = 0; cell < kVarCells; ++cell) {
      EXPECT_EQ(vars[cell], expected[cell]) << "cell " << ToUtf8(VarName(cell));
    }
  }
}

// "AB*CD=EF " with 3 and 4 becomes "12=EF ", which stores 12 and yields 0; that 0 is then the
// result stored into CD, the second operand of the first step. "AB>1+2+3 " compares 5 with the
// tail "2+3 ", which is 5, and so yields 0.
TEST(EvalStmt, WorkedExamples) {
  ExpectCases({
      {u"5=AB ", {}, {{u"AB", 5}}, 0},
      {u"AB=5 ", {{u"AB", 4}}, {}, 4},
      {u"AB=CD ", {{u"AB", 4}}, {{u"CD", 4}}, 0},
      {u"AB+1 ", {{u"AB", 4}}, {}, 5},
      {u"1+AB ", {{u"AB", 4}}, {{u"AB", 5}}, 0},
      {u"AB+1=AB ", {{u"AB", 4}}, {{u"AB", 5}}, 0},
      {u"AB-1=AB ", {}, {{u"AB", -1}}, 0},
      {u"-5=AB ", {}, {{u"AB", -5}}, 0},
      {u"+5=AB ", {{u"AB", 3}}, {{u"AB", 0}}, 0},
      {u"A>3 ", {{u"A", 5}}, {}, -1},
      {u"A>3 ", {{u"A", 3}}, {}, 0},
      {u"AB?3 ", {{u"AB", 3}}, {}, -1},
      {u"AB!3 ", {{u"AB", 3}}, {}, 0},
      {u"3>AB ", {{u"AB", 1}}, {{u"AB", -1}}, 0},
      {u"1+2*3 ", {}, {}, 9},
      {u"1+2*3=AB ", {}, {{u"AB", 9}}, 0},
      {u"AB+1?6 ", {{u"AB", 5}}, {}, -1},
      {u"AB>1+2+3 ", {{u"AB", 5}}, {}, 0},
      {u"AB*CD=EF ", {{u"AB", 3}, {u"CD", 4}}, {{u"EF", 12}, {u"CD", 0}}, 0},
      {u"7/2+1 ", {}, {}, 5},
      {u"AB&1 ", {{u"AB", 1}}, {}, -1},
      {u"AB&1 ", {}, {}, 0},
      {u"AB?1&CD?2 ", {{u"AB", 1}, {u"CD", 2}}, {{u"CD", -1}}, 0},
  });
}

// What follows that space is not even checked for errors, so a caller can pass a statement with
// more text behind it.
TEST(EvalStmt, StatementEndsAtTheFirstSpaceAfterItsSecondOperand) {
  ExpectCases({
      {u"AB>1 ", {{u"AB", 2}}, {}, -1},
      {u"AB>1 and, whatever=follows ", {{u"AB", 2}}, {}, -1},
      {u"AB>1  ", {{u"AB", 2}}, {}, -1},
  });
}

// At most two letters of a name count, so ABC is the cell AB, and a digit ends the name, so A1 is
// A. A number likewise stops at the first letter: 12AB reads as 12.
TEST(EvalStmt, NamesAreCaseInsensitiveWords) {
  ExpectCases({
      {u"a>1 ", {{u"A", 2}}, {}, -1},
      {u"ab>1 ", {{u"AB", 2}}, {}, -1},
      {u"ABC>0 ", {{u"AB", 1}}, {}, -1},
      {u"A1>0 ", {{u"A", 1}}, {}, -1},
      {u"12AB+1 ", {}, {}, 13},
      {u"5=abc ", {}, {{u"AB", 5}}, 0},
      {u"5=z9 ", {}, {{u"Z", 5}}, 0},
  });
}

// The truth value goes into the named cell, so the 0 yielded says nothing about the comparison.
// "0&0 " stores nothing: it yields 0 because "&" also wants its equal operands to be other than 0.
TEST(EvalStmt, StoringStatementsYieldZero) {
  ExpectCases({
      {u"3>AB ", {{u"AB", 5}}, {{u"AB", 0}}, 0},
      {u"-1=AB ", {}, {{u"AB", -1}}, 0},
      {u"0&0 ", {}, {}, 0},
      {u"1&1 ", {}, {}, -1},
      {u"AB&CD ", {{u"AB", 5}, {u"CD", 5}}, {{u"CD", -1}}, 0},
      {u"AB&CD ", {}, {{u"CD", 0}}, 0},
  });
}

// In "==5 " the first "=" is the operand 0 and the second the operator, so the result is 0. "*5+3
// " reads "*5" as 0 and yields 3. "-AB=CD " does not negate AB: it stores 0.
TEST(EvalStmt, FirstOperandOtherThanLetterOrDigit) {
  // Any operator character first reads as 0 through the number scan.
  ExpectCases({
      {u"==5 ", {}, {}, 0},
      {u"*5+3 ", {}, {}, 3},
      {u"-AB=CD ", {{u"AB", 7}, {u"CD", 1}}, {{u"CD", 0}}, 0},
      {u"-0+2 ", {}, {}, 2},
  });
}

// Exact halves go to the even neighbour on both sides of 0: 5/2 is 2, 7/2 is 4, -5/2 is -2. Each
// division is rounded before the rest goes on, so "9/2*2 " is 4 * 2 = 8.
TEST(EvalStmt, DivisionRoundsHalfToEven) {
  ExpectCases({
      {u"7/2 ", {}, {}, 4},
      {u"5/2 ", {}, {}, 2},
      {u"-7/2 ", {}, {}, -4},
      {u"-5/2 ", {}, {}, -2},
      {u"1/2 ", {}, {}, 0},
      {u"-1/2 ", {}, {}, 0},
      {u"3/2 ", {}, {}, 2},
      {u"11/2 ", {}, {}, 6},
      {u"7/3 ", {}, {}, 2},
      {u"8/3 ", {}, {}, 3},
      {u"-8/3 ", {}, {}, -3},
      {u"6/3 ", {}, {}, 2},
      {u"0/5 ", {}, {}, 0},
      {u"AB/CD ", {{u"AB", 7}, {u"CD", -2}}, {{u"CD", -4}}, 0},
      {u"AB/2 ", {{u"AB", 5}}, {}, 2},
      {u"AB/2 ", {{u"AB", -5}}, {}, -2},
      {u"2147483647/2 ", {}, {}, 1073741824},
      {u"AB/2 ", {{u"AB", INT32_MIN}}, {}, -1073741824},
      {u"AB/3 ", {{u"AB", INT32_MIN}}, {}, -715827883},
      {u"AB/CD ", {{u"AB", INT32_MIN}, {u"CD", INT32_MIN}}, {{u"CD", 1}}, 0},
      {u"9/2*2 ", {}, {}, 8},
  });
}

// In "1=99,2+3 " the 99 and the comma drop out and 1 + 5 is left. "AB-CD-EF=GH " goes 9 - 2 = 7, 7
// - 3 = 4, stores 4 into GH and yields 0, and that 0 passes back into EF and then CD.
TEST(EvalStmt, TailForms) {
  ExpectCases({
      // "=", "!", "<" and ">" evaluate the tail alone: R and the joiner take no part.
      {u"1=99,2+3 ", {}, {}, 6},
      {u"1=AB+2+3 ", {{u"AB", 9}}, {{u"AB", 6}}, 0},
      {u"5!9,2+3 ", {}, {}, 0},
      {u"5!9,2+4 ", {}, {}, -1},
      {u"4<9,0+5 ", {}, {}, -1},
      {u"4>9,0+5 ", {}, {}, 0},
      {u"1=2=3+0 ", {}, {}, 4},
      // "?" and the arithmetic operators rewrite and go on from left to right.
      {u"2?2+1 ", {}, {}, 0},
      {u"2?3+1 ", {}, {}, 1},
      {u"10-2-3 ", {}, {}, 5},
      {u"2*3=A ", {}, {{u"A", 6}}, 0},
      {u"1+A+B ", {{u"A", 1}, {u"B", 1}}, {{u"B", 3}, {u"A", 0}}, 0},
      {u"AB-CD-EF=GH ",
       {{u"AB", 9}, {u"CD", 2}, {u"EF", 3}},
       {{u"GH", 4}, {u"EF", 0}, {u"CD", 0}},
       0},
  });
}

// "&" first calculates from its second operand up to the next comparison operator, then compares.
// "8&1+2*3?0 " calculates (1 + 2) * 3 = 9, which is not 8, so "0?0 " is left and yields -1.
TEST(EvalStmt, BothWithTail) {
  ExpectCases({
      {u"1&1+2 ", {}, {}, 0},
      {u"3&1+2 ", {}, {}, -1},
      {u"9&1+2*3?9 ", {}, {}, 0},
      {u"8&1+2*3?0 ", {}, {}, -1},
      {u"AB&1?1=CD ", {{u"AB", 1}, {u"CD", 7}}, {{u"CD", 0}}, 0},
      {u"5&AB+0 ", {{u"AB", 5}}, {{u"AB", -1}}, 0},
      {u"5&AB+0 ", {{u"AB", 4}}, {{u"AB", 0}}, 0},
  });
}

// A statement that must fail, the cells it starts from and the whole box text, including the
// statement text that the box quotes.
struct StmtErrorCase {
  const char16_t* stmt;
  Cells before;
  std::string box;
};

// Checks the box text alone; the cells a failing statement leaves behind have a test of their own
// below.
void ExpectErrors(const std::vector<StmtErrorCase>& cases) {
  for (const auto& c : cases) {
    Vars vars = Apply(Vars{}, c.before);
    EXPECT_EQ(BoxTextOf([&] { EvalStmt(c.stmt, vars); }), c.box) << ToUtf8(c.stmt);
  }
}

// The quoted text tells which step failed. "6/2/0 " fails after its first division and quotes "3/0
// "; "AB=AB+1 " fails in its tail "1 ", which has no operator. A zero divisor stops the statement
// whatever the dividend is, 0 included.
TEST(EvalStmt, StatementErrorsQuoteTheFailingCallsText) {
  ExpectErrors({
      {u"AB ", {}, "(ER02-2)比較エラーです\r<AB >"},
      {u" ", {}, "(ER02-1)構文エラーです\r< >"},
      {u" AB>3 ", {}, "(ER02-1)構文エラーです\r< AB>3 >"},
      {u"あ=1 ", {}, "(ER02-1)構文エラーです\r<あ=1 >"},
      {u"AB=-5 ", {}, "(ER02-3)比較重複エラーです\r<AB=-5 >"},
      {u"AB<=3 ", {}, "(ER02-3)比較重複エラーです\r<AB<=3 >"},
      {u"-1&-1 ", {}, "(ER02-3)比較重複エラーです\r<-1&-1 >"},
      {u"AB= ", {}, "(ER02-4)構文エラーです\r<AB= >"},
      {u"AB=、 ", {}, "(ER02-4)構文エラーです\r<AB=、 >"},
      {u"AB >3 ", {}, "(ER02-2)比較エラーです\r<AB >3 >"},
      {u"12,3 ", {}, "(ER02-2)比較エラーです\r<12,3 >"},
      {u"AB/0 ", {}, "分母が０で除算はできません。\r<AB/0 >"},
      {u"AB/0 ", {{u"AB", 5}}, "分母が０で除算はできません。\r<AB/0 >"},
      {u"AB/CD ", {{u"AB", 5}}, "分母が０で除算はできません。\r<AB/CD >"},
      {u"AB/0+1 ", {}, "分母が０で除算はできません。\r<AB/0+1 >"},
      {u"6/2/0 ", {}, "分母が０で除算はできません。\r<3/0 >"},
      // Errors in a recursive call quote the text that call received.
      {u"AB=AB+1 ", {{u"AB", 4}}, "(ER02-2)比較エラーです\r<1 >"},
      {u"1+2,3 ", {}, "(ER02-2)比較エラーです\r<3,3 >"},
      {u"AB?1&CD?2、 ", {{u"AB", 1}}, "(ER02-2)比較エラーです\r<0、 >"},
  });
}

// VarIndex gets the text from the name to the end of the statement, not the name alone. "1+A, "
// therefore quotes "A, ", while a bad first name quotes the whole statement.
TEST(EvalStmt, NameErrorsQuoteWhatVarIndexWasGiven) {
  ExpectErrors({
      {u"A,B ", {}, "(ER01-2)変数の値が間違っています。<A,B >"},
      {u"1+A, ", {}, "(ER01-2)変数の値が間違っています。<A, >"},
      {u"Aア=1 ", {}, "(ER01-2)変数の値が間違っています。<Aア=1 >"},
      // The second name is checked before the divisor.
      {u"1/A, ", {}, "(ER01-2)変数の値が間違っています。<A, >"},
  });
}

// The searches for the operator and for the end of an operand both rely on a character that stops
// them. "1+2+3" gets through one step and runs off the end of its rewritten text "3+3".
TEST(EvalStmt, RunningOffTheEndIsAnInvalidCall) {
  ExpectErrors({
      {u"", {}, "不正な呼び出しです。\r<>"},
      {u"AB", {}, "不正な呼び出しです。\r<AB>"},
      {u"AB=", {}, "不正な呼び出しです。\r<AB=>"},
      {u"AB+1", {}, "不正な呼び出しです。\r<AB+1>"},
      {u"1+2+3", {}, "不正な呼び出しです。\r<3+3>"},
      // An "&" tail of the closing space alone: the search starts past it.
      {u"AB&1+ ", {}, "不正な呼び出しです。\r<AB&1+ >"},
      {u"AB&1+", {}, "不正な呼び出しです。\r<AB&1+>"},
      {u"AB&1+23", {}, "不正な呼び出しです。\r<AB&1+23>"},
  });
}

// Each result is checked as soon as it is calculated: "65536*65536+0 " fails before its tail is
// joined and quotes the whole text. After "=" the sum waits for the tail, so "2147483647=9=1+0 "
// first yields 1 from "1+0 " and then overflows.
TEST(EvalStmt, OverflowStops) {
  ExpectErrors({
      {u"2147483647+1 ", {}, "オーバーフローしました。\r<2147483647+1 >"},
      {u"-2147483647-2 ", {}, "オーバーフローしました。\r<-2147483647-2 >"},
      {u"65536*65536 ", {}, "オーバーフローしました。\r<65536*65536 >"},
      {u"65536*65536+0 ", {}, "オーバーフローしました。\r<65536*65536+0 >"},
      {u"AB*CD ",
       {{u"AB", -2147483647}, {u"CD", -2147483647}},
       "オーバーフローしました。\r<AB*CD >"},
      {u"AB/CD ", {{u"AB", INT32_MIN}, {u"CD", -1}}, "オーバーフローしました。\r<AB/CD >"},
      {u"AB-1 ", {{u"AB", INT32_MIN}}, "オーバーフローしました。\r<AB-1 >"},
      {u"2147483647=9=1+0 ", {}, "オーバーフローしました。\r<2147483647=9=1+0 >"},
      {u"1+2147483646+1 ", {}, "オーバーフローしました。\r<2147483647+1 >"},
      // Numbers of the statement are read by the number scan, which quotes its text.
      {u"2147483648=AB ", {}, "オーバーフローしました。\r<2147483648=AB >"},
      {u"AB=2147483648 ", {}, "オーバーフローしました。\r<2147483648 >"},
      // The smallest value is written into the rewritten text but cannot be read back.
      {u"-2147483647-1=AB ", {}, "オーバーフローしました。\r<-2147483648=AB >"},
  });
}

// INT32_MIN is allowed as a final result or as the value of a cell. It fails where it has to be
// read back as digits, which none of these statements does.
TEST(EvalStmt, ExtremeValuesThatFit) {
  ExpectCases({
      {u"0-2147483647-1 ", {}, {}, INT32_MIN},
      {u"-2147483647-AB ", {{u"AB", 1}}, {{u"AB", INT32_MIN}}, 0},
      {u"46340*46340 ", {}, {}, 2147395600},
      {u"AB*CD ", {{u"AB", INT32_MIN}, {u"CD", 1}}, {{u"CD", INT32_MIN}}, 0},
      {u"AB+0 ", {{u"AB", INT32_MIN}}, {}, INT32_MIN},
      {u"2147483646+1 ", {}, {}, INT32_MAX},
  });
}

TEST(EvalStmt, StoresMadeBeforeAnErrorRemain) {
  // The first text of "&" stores into CD; the second text then fails.
  Vars vars = Apply(Vars{}, {{u"AB", 7}});
  // The first text is "7=CD ", which stores 7 and yields 0. As 1 is not 0, the second text is "0、
  // ", and it has no operator.
  EXPECT_EQ(BoxTextOf([&] { EvalStmt(u"1&AB=CD、 ", vars); }), "(ER02-2)比較エラーです\r<0、 >");
  EXPECT_EQ(vars[VarIndex(u"CD")], 7);
}

// A native call for each waiting level could use up the stack at these lengths. The same cells
// serve all three statements, since the first two name no variable.
TEST(EvalStmt, LongStatementsNeedNoDeepStack) {
  // Each "=" with tail waits for its tail: one level per "=" at any length.
  Text equals;
  constexpr int kLevels = 300000;
  // Each level adds its 1 to the value of its tail and ignores the 9, so the levels give kLevels
  // and the closing "1+0 " gives one more.
  for (int i = 0; i < kLevels; ++i) equals += u"1=9=";
  equals += u"1+0 ";
  Vars vars;
  EXPECT_EQ(EvalStmt(equals, vars), kLevels + 1);

  // Rewritten texts waiting under an "=" with tail.
  Text mixed;
  constexpr int kMixed = 2000;
  // Each round rewrites "0+1" to 1 and then waits under "=" for the rest, which mixes both kinds
  // of step. The rounds add kMixed to the final 5.
  for (int i = 0; i < kMixed; ++i) mixed += u"0+1=9+";
  mixed += u"5+0 ";
  EXPECT_EQ(EvalStmt(mixed, vars), kMixed + 5);

  Text sums = u"0";
  constexpr int kTerms = 5000;
  // Every "+1" is a rewrite of the running sum in front of the remaining text, so this covers many
  // steps in a row without waiting levels. The last text is "5000=AB ", which stores the sum and
  // yields 0.
  for (int i = 0; i < kTerms; ++i) sums += u"+1";
  sums += u"=AB ";
  EXPECT_EQ(EvalStmt(sums, vars), 0);
  EXPECT_EQ(vars[VarIndex(u"AB")], kTerms);
}

}  // namespace
}  // namespace tsuzuri::calc
