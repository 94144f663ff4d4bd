// SPDX-License-Identifier: MIT
#include "reader/rollback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsuzuri::reader {
namespace {

// Drives a Rollback with numbered pages whose snapshots can be rebuilt at will, so a state reached
// by going back is compared whole with a fresh one. Table cases replay keeps and backs, then check
// how many steps are held and how many lie behind the position. Two longer runs, one under a small
// byte bound and one under the defaults, go back to the oldest step held.
Text Number(int n) {
  std::string digits = std::to_string(n);
  return Text(digits.begin(), digits.end());
}

// Page n: a few cells of its own, some shared with its neighbours, and at
// every fourth page a choice that waits.
shell::Snapshot PageSnapshot(int n) {
  shell::Snapshot s;
  // If this index falls on cell 5 or the last cell, the lines below overwrite it.
  s.vars[(n * 37) % calc::kVarCells] = n;
  s.vars[5] = n / 3;
  s.vars[calc::kVarCells - 1] = -n;
  s.MSG = u"page " + Number(n);
  s.TBuf = u"rest " + Number(n);
  s.tbuf_visible = n % 2 == 0;
  s.CurMidi = n % 3 == 0 ? u"a.mid" : u"b.mid";
  s.record = static_cast<int16_t>(1 + n % 300);
  // Every fifth page has no picture, while the four after it share one: pages 6 to 9 all use
  // cg1.bmp.
  s.picture = n % 5 == 0 ? Text() : u"cg" + Number(n / 5) + u".bmp";
  if (n % 3 != 0) s.music = u"a.mid";
  s.choice.ChoiceText[1] = u"north " + Number(n / 4);
  if (n % 4 == 0) {
    s.choice.window.loaded = s.choice.window.open = true;
    s.choice.window.items = {u"(1):north " + Number(n / 4)};
    s.choice.window.NoList = {u"1"};
  }
  return s;
}

// Pages in the tables start at 1, which leaves 0 free to mean that going back must fail. A short
// row such as {'k', 1} leaves expect and mark at 0.
struct Op {
  char kind;  // 'k' keep page arg; 'b' back arg steps; 'm' back to mark arg
  int arg;
  int expect = 0;     // for 'b' and 'm': the page reached, 0 for none
  uint64_t mark = 0;  // for 'k'
};

// steps_after counts the steps held on both sides of the position, behind_after only the older
// ones. After three keeps and two single steps back they are 3 and 0.
struct Case {
  const char* name;
  size_t max_steps;
  std::vector<Op> ops;
  size_t steps_after;
  size_t behind_after;
};

class RollbackCases : public ::testing::TestWithParam<Case> {};

TEST_P(RollbackCases, GoesBackToTheSnapshotKept) {
  const Case& c = GetParam();
  Rollback rollback(c.max_steps);
  for (size_t i = 0; i < c.ops.size(); ++i) {
    const Op& op = c.ops[i];
    SCOPED_TRACE("op " + std::to_string(i));
    if (op.kind == 'k') {
      rollback.Keep(PageSnapshot(op.arg), op.mark);
      continue;
    }
    // With marks 0, 1, 1, 2 on pages 1 to 4, mark 1 reaches page 3. Mark 2 then finds nothing,
    // because page 4 now lies ahead of the position.
    std::optional<shell::Snapshot> reached =
        op.kind == 'b' ? rollback.Back(static_cast<size_t>(op.arg))
                       : rollback.BackToMark(static_cast<uint64_t>(op.arg));
    // A refused step must not move the position: from page 2, going back 2 fails and going back 1
    // still reaches page 1.
    if (op.expect == 0) {
      EXPECT_FALSE(reached.has_value());
    } else {
      ASSERT_TRUE(reached.has_value());
      EXPECT_EQ(*reached, PageSnapshot(op.expect));
    }
  }
  EXPECT_EQ(rollback.Steps(), c.steps_after);
  EXPECT_EQ(rollback.StepsBehind(), c.behind_after);
}

// Keeping a different page after going back drops the steps ahead: pages 4, 8, 12, 16, back 2 to
// page 8, then 13 and 14 leave 4, 8, 13, 14. Keeping the same page again retains them. The case
// names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rollback, RollbackCases,
    ::testing::Values(
        Case{"BackOnePageAtATime",
             kRollbackSteps,
             {{'k', 1}, {'k', 2}, {'k', 3}, {'b', 1, 2}, {'b', 1, 1}, {'b', 1, 0}},
             3,
             0},
        Case{"BackSeveralAtOnce",
             kRollbackSteps,
             {{'k', 1},
              {'k', 2},
              {'k', 3},
              {'k', 4},
              {'k', 5},
              {'b', 3, 2},
              {'b', 2, 0},
              {'b', 1, 1}},
             5,
             0},
        Case{"NothingBehindTheFirst", kRollbackSteps, {{'b', 1, 0}, {'k', 7}, {'b', 1, 0}}, 1, 0},
        Case{"TheSameStateAgainKeepsNothing",
             kRollbackSteps,
             {{'k', 1}, {'k', 1}, {'k', 2}, {'k', 2}},
             2,
             1},
        Case{"GoingOnTheSameWayKeepsWhatFollowed",
             kRollbackSteps,
             {{'k', 1}, {'k', 2}, {'k', 3}, {'b', 2, 1}, {'k', 2}, {'k', 3}, {'b', 2, 1}},
             3,
             0},
        Case{"AnotherDecisionCutsWhatFollowed",
             kRollbackSteps,
             {{'k', 1}, {'k', 2}, {'k', 3}, {'b', 2, 1}, {'k', 9}, {'b', 1, 1}, {'b', 1, 0}},
             2,
             0},
        Case{"CutThenBackThroughManyChangedCells",
             kRollbackSteps,
             {{'k', 4},
              {'k', 8},
              {'k', 12},
              {'k', 16},
              {'b', 2, 8},
              {'k', 13},
              {'k', 14},
              {'b', 3, 4}},
             4,
             0},
        Case{"TheOldestGoFirstAtTheStepBound",
             3,
             {{'k', 1}, {'k', 2}, {'k', 3}, {'k', 4}, {'k', 5}, {'b', 2, 3}, {'b', 1, 0}},
             3,
             0},
        Case{"BackToTheNewestStepOfAMark",
             kRollbackSteps,
             {{'k', 1, 0, 0},
              {'k', 2, 0, 1},
              {'k', 3, 0, 1},
              {'k', 4, 0, 2},
              {'m', 1, 3},
              {'m', 2, 0},
              {'m', 0, 1}},
             4,
             0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A long story under a small byte bound: the oldest pages go, the bound
// holds, and the oldest page still kept comes back whole.
TEST(Rollback, TheByteBoundDropsTheOldest) {
  constexpr size_t kBound = size_t{256} << 10;
  Rollback rollback(kRollbackSteps, kBound);
  auto big_page = [](int n) {
    shell::Snapshot s = PageSnapshot(n);
    // These 2,000 UTF-16 units take 4,000 bytes, so the text of 400 pages comes to 1.6 million
    // bytes against a bound of 262,144.
    s.MSG += Text(2000, u'あ');
    return s;
  };
  for (int n = 1; n <= 400; ++n) {
    rollback.Keep(big_page(n));
    ASSERT_LE(rollback.Bytes(), kBound);
  }
  ASSERT_GT(rollback.Steps(), 10u);
  ASSERT_LT(rollback.Steps(), 400u);
  // Read before Back, which moves the position and so changes this count.
  const size_t behind = rollback.StepsBehind();
  std::optional<shell::Snapshot> oldest = rollback.Back(behind);
  ASSERT_TRUE(oldest.has_value());
  // The position was at page 400, so 50 steps behind, for example, would mean page 350 is the
  // oldest kept.
  EXPECT_EQ(*oldest, big_page(400 - static_cast<int>(behind)));
}

// 1,000 pages of a real story's size stay well inside the default bound,
// with the variables, the bulk of a snapshot, kept as differences.
TEST(Rollback, AThousandPagesKeepTheirVariablesAsDifferences) {
  Rollback rollback;
  for (int n = 1; n <= 1000; ++n) rollback.Keep(PageSnapshot(n));
  EXPECT_EQ(rollback.Steps(), 1000u);
  // Full copies of the variables alone would reach this figure, so the total, texts included, can
  // stay below it only if they are stored more compactly.
  EXPECT_LT(rollback.Bytes(), 1000 * sizeof(calc::Vars));
  EXPECT_EQ(rollback.Back(999), PageSnapshot(1));
}

}  // namespace
}  // namespace tsuzuri::reader
