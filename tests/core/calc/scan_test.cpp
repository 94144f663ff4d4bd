// SPDX-License-Identifier: MIT
#include "core/calc/scan.h"

#include <gtest/gtest.h>

#include "calc_test_util.h"
#include "core/calc/vars.h"

namespace tsuzuri::calc {
namespace {

using testing::BoxTextOf;

// Checks the calculator's text scanners against tables of inputs and expected results. BoxTextOf
// runs a call and gives the text of the box it raised, so failures are compared as strings too.
// Names and cells form one mapping: two letters lead to cells 0 to 675, a single letter to 676 to
// 701. VarIndex reads it one way and VarName the other, and a round trip over the named cells ties
// them together.
struct ClassCase {
  const char16_t* text;
  int expected;
};

TEST(CharClass, SortsTheFirstCharacter) {
  // Comparison signs and "&" give 0 to 5, arithmetic signs 100 to 103, digits 998 and ASCII
  // letters 999. What follows the first character does not count, so "1+" is 998 and " =" is -1.
  const ClassCase cases[] = {
      {u"=", 0},   {u"!", 1},   {u"<", 2},       {u">", 3},       {u"?", 4},       {u"&", 5},
      {u"+", 100}, {u"-", 101}, {u"*", 102},     {u"/", 103},     {u"q", 999},     {u"A", 999},
      {u"Z", 999}, {u"a", 999}, {u"z", 999},     {u"7", 998},     {u"0", 998},     {u"9", 998},
      {u" ", -1},  {u",", -1},  {u"\uFF1D", -1}, {u"\uFF71", -1}, {u"\uFF21", -1}, {u"\uFF11", -1},
      {u"あ", -1}, {u"@", -1},  {u"[", -1},      {u"`", -1},      {u"{", -1},      {u":", -1},
      {u"/", 103}, {u"%", -1},  {u"\r", -1},     {u"=abc", 0},    {u"1+", 998},    {u" =", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharClass(c.text), c.expected) << ToUtf8(c.text);
  }
}

struct IndexCase {
  const char16_t* text;
  int cell;
};

TEST(VarIndex, NamesCellsCaseInsensitively) {
  // Two letters give first * 26 + second, with A as 0: "Ba" is 1 * 26 + 0 = 26 and "ZY" is 25 * 26
  // + 24 = 674. A single letter gives 676 plus its place. A third character does not change the
  // cell, so "ABC" is 1.
  const IndexCase cases[] = {
      {u"AA", 0},    {u"AB", 1},   {u"az", 25},   {u"Ba", 26},  {u"ZY", 674},
      {u"ZZ", 675},  {u"zZ", 675}, {u"A", 676},   {u"B", 677},  {u"z ", 701},
      {u"A=5", 676}, {u"A1", 676}, {u"b>3", 677}, {u"a-", 676}, {u"A&", 676},
      {u"ABC", 1},   {u"AB1", 1},  {u"AB,", 1},   {u"AB ", 1},  {u"A B", 676},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VarIndex(c.text), c.cell) << ToUtf8(c.text);
  }
}

struct ErrorCase {
  const char16_t* text;
  const char* box;
};

TEST(VarIndex, ReportsBadNamesQuotingTheWholeText) {
  // ER01-1 is for a bad first character, ER01-2 for a good first letter followed by something that
  // neither continues nor may end the name, such as a comma.
  const ErrorCase cases[] = {
      {u"1A", "(ER01-1)変数の値が間違っています。<1A>"},
      {u"\uFF21B", "(ER01-1)変数の値が間違っています。<\uFF21B>"},
      {u" AB", "(ER01-1)変数の値が間違っています。< AB>"},
      {u"=AB+1 ", "(ER01-1)変数の値が間違っています。<=AB+1 >"},
      {u"@", "(ER01-1)変数の値が間違っています。<@>"},
      {u"A,", "(ER01-2)変数の値が間違っています。<A,>"},
      {u"A, rest", "(ER01-2)変数の値が間違っています。<A, rest>"},
      {u"Aア", "(ER01-2)変数の値が間違っています。<Aア>"},
      {u"a\uFF71", "(ER01-2)変数の値が間違っています。<a\uFF71>"},
      {u"A\uFF21", "(ER01-2)変数の値が間違っています。<A\uFF21>"},
      {u"A\r", "(ER01-2)変数の値が間違っています。<A\r>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoxTextOf([&] { VarIndex(c.text); }), c.box) << ToUtf8(c.text);
  }
}

TEST(Scanners, EmptyTextIsAnInvalidCall) {
  EXPECT_EQ(BoxTextOf([] { CharClass(u""); }), "不正な呼び出しです。\r<>");
  EXPECT_EQ(BoxTextOf([] { VarIndex(u""); }), "不正な呼び出しです。\r<>");
}

struct NumCase {
  const char16_t* text;
  int32_t value;
};

TEST(ParseNum, ReadsTheLeadingNumber) {
  // Leading spaces and a plus sign are not skipped but give 0. Leading zeros do not count towards
  // overflow.
  const NumCase cases[] = {
      {u"123abc", 123},
      {u"-42 ", -42},
      {u"007", 7},
      {u"", 0},
      {u"-", 0},
      {u"+5", 0},
      {u" 5", 0},
      {u"--5", 0},
      {u"-0", 0},
      {u"12-3", 12},
      {u"\uFF11\uFF12", 0},
      {u"2147483647", 2147483647},
      {u"0002147483647", 2147483647},
      {u"-2147483647", -2147483647},
      {u"2147483647+1", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseNum(c.text), c.value) << ToUtf8(c.text);
  }
}

TEST(ParseNum, ReportsOverflowQuotingItsText) {
  // The digits are gathered as a positive number, so -2147483648 cannot be read.
  const ErrorCase cases[] = {
      {u"2147483648", "オーバーフローしました。\r<2147483648>"},
      {u"-2147483648 ", "オーバーフローしました。\r<-2147483648 >"},
      {u"99999999999999999999=AB ", "オーバーフローしました。\r<99999999999999999999=AB >"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BoxTextOf([&] { ParseNum(c.text); }), c.box) << ToUtf8(c.text);
  }
}

TEST(VarName, NamesEveryCellVarIndexReads) {
  EXPECT_EQ(VarName(0), u"AA");
  EXPECT_EQ(VarName(25), u"AZ");
  EXPECT_EQ(VarName(26), u"BA");
  EXPECT_EQ(VarName(675), u"ZZ");
  EXPECT_EQ(VarName(676), u"A");
  EXPECT_EQ(VarName(701), u"Z");
  EXPECT_EQ(VarName(702), u"");
  EXPECT_EQ(VarName(-1), u"");
  // The bound must not pass 702: that cell's name is empty, and VarIndex reports empty text as an
  // invalid call.
  for (int cell = 0; cell < kNamedCells; ++cell) EXPECT_EQ(VarIndex(VarName(cell)), cell);
}

TEST(Vars, StartsAtZero) {
  const Vars vars;
  for (int cell = 0; cell < kVarCells; ++cell) EXPECT_EQ(vars[cell], 0);
}

}  // namespace
}  // namespace tsuzuri::calc
