// SPDX-License-Identifier: MIT
// The syntax pass alone: where it stops, and what it read before the stop.
// The author's checks read these fields without any variable.

#include <gtest/gtest.h>

#include "core/calc/statement.h"

namespace tsuzuri::calc {
namespace {

struct FormCase {
  const char* name;
  std::u16string text;
  Flaw flaw;
  size_t flaw_from;
  bool right_named;  // read as far as a named second operand
  size_t op_at;
};

class FormRead : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormRead, StopsAtTheFirstFlaw) {
  const FormCase& c = GetParam();
  const Form form = ReadForm(c.text);
  EXPECT_EQ(form.flaw, c.flaw);
  EXPECT_EQ(form.flaw_from, c.flaw_from);
  EXPECT_EQ(form.right_named, c.right_named);
  if (c.flaw == Flaw::kNone || c.op_at != 0) {
    EXPECT_EQ(form.op_at, c.op_at);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, FormRead,
    ::testing::Values(
        FormCase{"Store", u"5=AB ", Flaw::kNone, 0, true, 1},
        FormCase{"Empty", u"", Flaw::kRunsOff, 0, false, 0},
        FormCase{"NoTerminator", u"1+AB", Flaw::kRunsOff, 0, true, 1},
        FormCase{"BadStart", u" 1=A ", Flaw::kBadStart, 0, false, 0},
        FormCase{"FirstNameBroken", u"A#=1 ", Flaw::kBadName, 0, false, 0},
        // The report quotes the second operand from its first letter.
        FormCase{"SecondNameBroken", u"1=B# ", Flaw::kBadName, 2, true, 1},
        FormCase{"SecondNumberTooLarge", u"1+2147483648 ", Flaw::kOverflow, 2, false, 1},
        FormCase{"NoOperator", u"AB ", Flaw::kNoOperator, 0, false, 2},
        FormCase{"DoubleOperator", u"AB<=5 ", Flaw::kDoubleOperator, 0, false, 2},
        FormCase{"MissingOperand", u"AB< ", Flaw::kBadOperand, 0, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormFields, ATailStartsAfterItsJoiner) {
  const Form form = ReadForm(u"1+A=2+B ");
  ASSERT_EQ(form.flaw, Flaw::kNone);
  EXPECT_EQ(form.target, 676);
  EXPECT_TRUE(form.has_tail);
  EXPECT_EQ(form.joiner, u'=');
  EXPECT_EQ(form.end_at, 3u);
  EXPECT_EQ(std::u16string(form.tail), u"2+B ");
}

TEST(FormFields, ItsReportIsTheBoxTheEvaluationShows) {
  const std::u16string text = u"1=B# ";
  EXPECT_EQ(FlawReport(ReadForm(text), text), std::u16string(u"(ER01-2)変数の値が間違っています。<B# >"));
}

}  // namespace
}  // namespace tsuzuri::calc
