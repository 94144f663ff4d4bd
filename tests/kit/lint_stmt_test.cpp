// SPDX-License-Identifier: MIT
// The static statement check against the player's own evaluator: what it
// calls a failure fails whatever the variables hold, and a result it calls
// known is what the evaluator yields, for many variable tables.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/calc/eval_stmt.h"
#include "core/error.h"
#include "kit/lint_stmt.h"

namespace tsuzuri::kit {
namespace {

// Holds the static check, CheckStatement, against the evaluator, calc::EvalStmt. Each statement in
// the table is checked once and then evaluated with 200 sets of variables: a failure the check
// reports must occur every time with the same message, and a result it reports must be the one
// returned. The second test pins single facts and the arithmetic with fixed values.
struct StmtCase {
  const char16_t* stmt;  // with its closing space
  const char* failure;   // a part of the report, or nullptr when it need not fail
};

// A null failure means only that the statement need not fail: 100/AB still fails when AB is 0, but
// AB/0 fails for every AB. 2147483647+0 and 2147483647+1 stand on either side of the 32-bit limit.
const std::vector<StmtCase>& Cases() {
  static const std::vector<StmtCase> cases = {
      {u"5=AB ", nullptr},
      {u"AB=5 ", nullptr},
      {u"AB+1=AB ", nullptr},
      {u"1+2*3 ", nullptr},
      {u"1+2*3=AB ", nullptr},
      {u"AB+1?6 ", nullptr},
      {u"AB>1+2+3 ", nullptr},
      {u"AB*CD=EF ", nullptr},
      {u"7/2+1 ", nullptr},
      {u"-7/2 ", nullptr},
      {u"AB?1&CD?2 ", nullptr},
      {u"AB&1 ", nullptr},
      {u"0&0 ", nullptr},
      {u"AB/2?1 ", nullptr},
      {u"100/AB ", nullptr},
      {u"AB*AB*AB*AB ", nullptr},
      {u"+5=AB ", nullptr},
      {u"3>AB ", nullptr},
      {u"AB>3 extra ", nullptr},
      {u"2147483647+0 ", nullptr},
      {u"AB=AB+1 ", "(ER02-2)"},
      {u"AB ", "(ER02-2)"},
      {u" ", "(ER02-1)"},
      {u" AB>3 ", "(ER02-1)"},
      {u"AB=-5 ", "(ER02-3)"},
      {u"AB<=3 ", "(ER02-3)"},
      {u"AB= ", "(ER02-4)"},
      {u"A,=1 ", "(ER01-2)"},
      {u"AB/0 ", "分母"},
      {u"AB+1/0 ", "分母"},
      {u"2147483648 ", "オーバーフロー"},
      {u"2147483647+1 ", "オーバーフロー"},
      {u"-1&-1 ", "(ER02-3)"},
      {u"AB&CD+ ", "不正な呼び出し"},
      {u"AB+1,2 ", "(ER02-2)"},
      {u"AB?1&CD,2 ", "(ER02-2)"},
      {u"1?1 ", nullptr},
      {u"AB-AB ", nullptr},
  };
  return cases;
}

TEST(StatementCheck, FailuresAreCertainAndKnownResultsHold) {
  // The fixed seed repeats the same variables on each run, so a failure can be reproduced.
  std::mt19937 rng(932);
  std::uniform_int_distribution<int32_t> small(-3, 3);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  for (const StmtCase& c : Cases()) {
    std::string shown = ToUtf8(c.stmt);
    SCOPED_TRACE(shown);
    StmtFacts facts = CheckStatement(c.stmt);
    if (c.failure) {
      ASSERT_TRUE(facts.failure.has_value());
      EXPECT_NE(facts.failure->find(c.failure), std::string::npos) << *facts.failure;
    } else {
      // The message is evaluated only when the expectation fails, which is when there is a failure
      // to read.
      EXPECT_FALSE(facts.failure.has_value()) << *facts.failure;
    }
    for (int round = 0; round < 200; ++round) {
      calc::Vars vars;
      // Three rounds in four draw from -3 to 3, where zero divisors and equal values are common;
      // every fourth draws from the whole 32-bit range to bring on overflows.
      for (int i = 0; i < calc::kVarCells; ++i) vars[i] = round % 4 == 3 ? any(rng) : small(rng);
      try {
        int32_t got = calc::EvalStmt(c.stmt, vars);
        EXPECT_FALSE(facts.failure.has_value()) << "the evaluator did not fail";
        if (facts.result) {
          EXPECT_EQ(got, *facts.result);
        }
      } catch (const FatalError& e) {
        if (!facts.failure) continue;  // value-dependent failures are not static ones
        // The same message quoting the same text, on one line.
        std::string box = ToUtf8(e.BoxText());
        size_t quote = box.find('<');
        std::string message = box.substr(0, box.find_first_of("\r<"));
        // An ellipsis in the reported failure means its quotation cannot be compared in full, so
        // only the message before it is.
        if (facts.failure->find("…") == std::string::npos) {
          EXPECT_EQ(*facts.failure, message + " " + box.substr(quote));
        } else {
          EXPECT_EQ(facts.failure->substr(0, facts.failure->find(" <")), message);
        }
      }
    }
  }
}

TEST(StatementCheck, WhatItKnowsAboutAStatement) {
  StmtFacts store = CheckStatement(u"3>AB ");
  EXPECT_TRUE(store.yields_zero_by_store);
  EXPECT_EQ(store.first_target, "AB");
  EXPECT_EQ(store.result, 0);

  // An explicit store at the end also yields 0, but it does not set the flag that 3>AB sets above.
  StmtFacts tail_store = CheckStatement(u"AB+1=cd ");
  EXPECT_FALSE(tail_store.yields_zero_by_store);
  EXPECT_TRUE(tail_store.stores);
  EXPECT_EQ(tail_store.result, 0);

  EXPECT_FALSE(CheckStatement(u"AB+1 ").stores);
  EXPECT_FALSE(CheckStatement(u"AB/2?1 ").result.has_value());
  // Operators apply from left to right without precedence: (1+2)*3 is 9.
  EXPECT_EQ(CheckStatement(u"1+2*3 ").result, 9);
  // Division rounds to the nearest whole number and halves go to the even one: 3.5 becomes 4, and
  // 4+1 is 5; 2.5 becomes 2 and -3.5 becomes -4.
  EXPECT_EQ(CheckStatement(u"7/2+1 ").result, 5);
  EXPECT_EQ(CheckStatement(u"5/2 ").result, 2);
  EXPECT_EQ(CheckStatement(u"-7/2 ").result, -4);
  // A comparison that holds yields -1, not 1.
  EXPECT_EQ(CheckStatement(u"1?1 ").result, -1);
}

}  // namespace
}  // namespace tsuzuri::kit
