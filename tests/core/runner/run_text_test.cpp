// SPDX-License-Identifier: MIT
// The walk of RunText and its commands, in the order of the command table,
// through a Player started on a record held in memory.
#include <gtest/gtest.h>

#include "core/player_fixture.h"
#include "support/case_name.h"

namespace tsuzuri::testing {
namespace {

struct PageCase {
  const char* why;
  Text script;
  Text page;
  // Rows that leave this out still check it: their runs must end with nothing pending.
  Text pending = u"";
};

// GoogleTest finds this by argument-dependent lookup and prints the reason of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.why; }

// PlayerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunTextPageTest : public PlayerTest, public ::testing::WithParamInterface<PageCase> {};

// Every row must run to its end without ending the program and must refresh exactly once, however
// many commands it holds. The texts are compared as UTF-8 so that a failure prints readably.
TEST_P(RunTextPageTest, LeavesPageAndPending) {
  const PageCase& c = GetParam();
  ASSERT_FALSE(Start(c.script)) << c.why;
  EXPECT_EQ(U8(Page()), U8(c.page)) << c.why;
  EXPECT_EQ(U8(player_->Pending()), U8(c.pending)) << c.why;
  EXPECT_EQ(host_.CallsStartingWith("Refresh").size(), 1u) << c.why;
}

// The conditional rows rely on variables starting at 0. In \!AB?0,yes,no,rest the comparison 0
// with 0 holds, so "yes" runs, and both "no" and "rest" are dropped. With ?3 it fails and "no"
// runs. A branch that lacks its closing comma reaches to the end of the text.
const PageCase kPageCases[] = {
    {"plain text", u"abc", u"abc"},
    {"empty text", u"", u""},
    {"carriage return dropped", u"a\rb", u"ab"},
    {"line feed shown", u"a\nb", u"a\nb"},
    {"space and tab shown", u"a \tb", u"a \tb"},
    {"Japanese text", u"森を出た。", u"森を出た。"},
    {"unknown letter shows the backslash", u"\\x", u"\\"},
    {"two backslashes show one", u"\\\\", u"\\"},
    {"letters are case-sensitive", u"\\m", u"\\"},
    {"a backslash ending the text", u"ab\\", u"ab\\"},
    // 1 trace is in its own test; 2 watch
    {"watch goes on with the next character", u"\\=x", u"x"},
    // 3, 4 line break
    {"line break with capital N", u"a\\Nb", u"a\rb"},
    {"line break with small n", u"a\\nb", u"a\rb"},
    // 5, 6 page break
    {"page break parks the rest", u"one\\Ptwo", u"one", u"two"},
    {"page break with small p", u"one\\ptwo", u"one", u"two"},
    {"page break at the end", u"one\\P", u"one", u""},
    {"text after a page break is not run", u"a\\Pb\\Pc", u"a", u"b\\Pc"},
    // 7, 8 clear
    {"clear with small c", u"ab\\cd", u"d"},
    {"clear with capital C", u"ab\\Cd", u"d"},
    // 9 picture
    {"picture name consumed", u"\\/title.bmp/Hello", u"Hello"},
    {"picture name without its slash", u"\\/title.bmp", u""},
    // 12, 13 music and sound
    {"music name consumed", u"\\MPbgm.mid/x", u"x"},
    {"music with an unknown mode", u"\\MXbgm.mid/", u"bgm.mid/"},
    {"music with its mode letter missing", u"ab\\M", u"ab"},
    {"music without its slash", u"\\MPbgm.mid", u""},
    {"sound resume", u"\\WRx/y", u"y"},
    // 14 calculation
    {"calculation", u"\\[5=AB]ok", u"ok"},
    {"calculation without its bracket", u"a\\[5=AB", u"a"},
    // 15 conditional
    {"true condition takes the first branch", u"\\!AB?0,yes,no,rest", u"yes"},
    {"false condition takes the second", u"\\!AB?3,yes,no,rest", u"no"},
    {"true branch without its comma", u"\\!AB?0,yes", u"yes"},
    {"false branch missing runs nothing", u"\\!AB?3,yes", u""},
    {"second branch without its comma", u"\\!AB?3,yes,no", u"no"},
    {"condition without its comma", u"x\\!AB?0", u"x"},
    {"condition that stores is false", u"\\!3>AB,yes,no,", u"no"},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunTextPageTest, ::testing::ValuesIn(kPageCases),
                         CaseNameFromWhy());

// A two-letter name maps to first letter times 26 plus second letter, counting from A as 0: AB is
// 0 * 26 + 1 = 1 and CD is 2 * 26 + 3 = 55. The second calculation has no closing bracket, yet its
// 7 must still be stored.
TEST_F(PlayerTest, CalculationStoresAndMissingBracketStillEvaluates) {
  ASSERT_FALSE(Start(u"\\[5=AB]\\[7=CD"));
  EXPECT_EQ(player_->Vars()[1], 5);
  EXPECT_EQ(player_->Vars()[2 * 26 + 3], 7);
}

TEST_F(PlayerTest, ConditionsReadTheVariables) {
  struct Case {
    int32_t ab;
    Text script;
    const char* page;
  };
  // The third row computes 5 + 1 = 6 before comparing. The last one first stores 0 - 7 = -7 in AB,
  // so the test for less than 0 takes the first branch.
  const Case cases[] = {
      {3, u"\\!AB?3,yes,no,rest", "yes"},
      {4, u"\\!AB?3,yes,no,rest", "no"},
      {5, u"\\!AB+1?6,six,other,", "six"},
      {0, u"\\[0-7=AB]\\!AB<0,neg,pos,", "neg"},
  };
  // Start builds a new Player each time, so no variable carries over from the previous row; the
  // starting value comes from the options alone.
  for (const Case& c : cases) {
    shell::StartOptions options;
    options.sets = {{u"AB", c.ab}};
    ASSERT_FALSE(Start(c.script, options));
    EXPECT_EQ(U8(Page()), c.page) << U8(c.script);
  }
}

// A box holds the whole running text, a carriage return, and then the output of that one step. The
// trace command outputs nothing, so its own box ends at the carriage return.
TEST_F(PlayerTest, TraceShowsTextAndOutputPerStep) {
  ASSERT_FALSE(Start(u"\\ﾃa\rb\\Pc"));
  const Text t = u"\\ﾃa\rb\\Pc";
  // The trace step itself, a and b: none for the carriage return or the page break.
  ASSERT_EQ(host_.message_boxes.size(), 3u);
  EXPECT_EQ(host_.message_boxes[0], t + u"\r");
  EXPECT_EQ(host_.message_boxes[1], t + u"\ra");
  EXPECT_EQ(host_.message_boxes[2], t + u"\rb");
  // Each box is shown over the page as it stands.
  std::vector<std::string> expected = {"ShowPage()", "ShowPage(a)", "ShowPage(ab)"};
  // The page in each call is the one after the step: empty, then "a", then "ab".
  EXPECT_EQ(host_.CallsStartingWith("ShowPage"), expected);
  // The next run starts untraced.
  ASSERT_FALSE(ClickPage());
  // The click does run the pending "c", as the page shows, but the count stays at 3 because
  // tracing was not carried over.
  EXPECT_EQ(host_.message_boxes.size(), 3u);
  EXPECT_EQ(U8(Page()), "abc");
}

TEST_F(PlayerTest, TraceBoxShowsCommandOutputs) {
  ASSERT_FALSE(Start(u"\\ﾃ\\n\\x\\cz"));
  const Text t = u"\\ﾃ\\n\\x\\cz";
  // In order, the steps are the trace command, a line break that outputs a carriage return, an
  // unknown letter that outputs a backslash, a clear that outputs nothing, and z. The clear does
  // not affect the earlier boxes, since each one shows a single step and not the page.
  std::vector<Text> expected = {t + u"\r", t + u"\r\r", t + u"\r\\", t + u"\r", t + u"\rz"};
  EXPECT_EQ(host_.message_boxes, expected);
}

TEST_F(PlayerTest, TraceBoxShowsTheReplacedText) {
  records_.records[4] = u"xy";
  ASSERT_FALSE(Start(u"\\ﾃ\\#4"));
  // The four boxes are the trace step over the old text, the jump, x and y. After the jump the old
  // text no longer appears in them.
  ASSERT_EQ(host_.message_boxes.size(), 4u);
  EXPECT_EQ(host_.message_boxes[1], u"xy\r");  // the jump step, over the new T
  EXPECT_EQ(host_.message_boxes[3], u"xy\ry");
}

TEST_F(PlayerTest, PageBreakMakesPendingVisible) {
  ASSERT_FALSE(Start(u"one\\Ptwo"));
  EXPECT_TRUE(player_->PendingVisible());
  // The order matters here: the pending part is made visible before the single refresh that shows
  // both texts.
  std::vector<std::string> expected = {"SetPendingVisible(1)", "Refresh(one|two)"};
  EXPECT_EQ(host_.calls, expected);
}

struct EndCase {
  Text script;
};

// The second script has text after the command, and the page must still be "ab", so nothing behind
// the end command runs. The calls are cleared for each script because both share one host.
TEST_F(PlayerTest, EndCommandEndsAtOnceWithoutRefresh) {
  for (const Text& script : {Text(u"ab\\E"), Text(u"ab\\ecd")}) {
    host_.calls.clear();
    ASSERT_TRUE(Start(script));
    EXPECT_EQ(ended_.why, platform::ExitWhy::kEnd);
    EXPECT_EQ(ended_.code, 0);
    EXPECT_TRUE(host_.CallsStartingWith("Refresh").empty());
    EXPECT_TRUE(host_.CallsStartingWith("MIDIPlay").empty());
    EXPECT_EQ(U8(Page()), "ab");
  }
}

// The page keeps the "AB" written before the jump, while "CD" is lost for good: the pending text
// comes from record 5, not from the record that jumped.
TEST_F(PlayerTest, JumpRunsTheRecordAndDropsTheRest) {
  records_.records[5] = u"five\\Pmore";
  ASSERT_FALSE(Start(u"AB\\#5CD"));
  EXPECT_EQ(U8(Page()), "ABfive");
  EXPECT_EQ(U8(player_->Pending()), "more");
  std::vector<std::string> reads = {"msg.txt#1", "msg.txt#5"};
  EXPECT_EQ(records_.reads, reads);
}

TEST_F(PlayerTest, JumpPastTheLastRecordRunsTheEmptyText) {
  ASSERT_FALSE(Start(u"a\\#99b"));
  EXPECT_EQ(U8(Page()), "a");
}

// AB is 3, so only the first branch's jump runs. The page holds just "seven", which shows that
// neither the other branch nor its record is run afterwards.
TEST_F(PlayerTest, JumpInABranch) {
  records_.records[7] = u"seven";
  records_.records[8] = u"eight";
  ASSERT_FALSE(Start(u"\\[3=AB]\\!AB?3,\\#7,\\#8,"));
  EXPECT_EQ(U8(Page()), "seven");
}

struct BadJump {
  Text script;
  Text box;
};

TEST_F(PlayerTest, BadJumpNumbersEndWithTheirReport) {
  // A missing number counts as 0, and 0 and -3 are readable numbers that are refused as records.
  // 40000 and -32769 lie outside the signed 16-bit range of -32768 to 32767, so they get the
  // overflow report, quoting the digits, instead.
  const BadJump cases[] = {
      {u"\\#0", u"bad record number 0"},
      {u"\\#", u"bad record number 0"},
      {u"\\#-3", u"bad record number -3"},
      {u"\\#40000", QuotedReport(kOverflowMessage, u"40000")},
      {u"\\#-32769", QuotedReport(kOverflowMessage, u"-32769")},
  };
  for (const BadJump& c : cases) {
    // The host is shared by all rows, so without this the check for exactly one box would fail
    // from the second row on.
    host_.message_boxes.clear();
    ASSERT_TRUE(Start(c.script)) << U8(c.script);
    EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
    EXPECT_EQ(ended_.code, 1);
    ASSERT_EQ(host_.message_boxes.size(), 1u);
    EXPECT_EQ(U8(host_.message_boxes[0]), U8(c.box));
  }
}

// 32767 is the upper edge of the range and must reach the record read instead of an overflow
// report.
TEST_F(PlayerTest, LongestJumpNumbersAreRecords) {
  ASSERT_FALSE(Start(u"\\#32767x"));
  EXPECT_EQ(records_.reads.back(), "msg.txt#32767");
}

TEST_F(PlayerTest, PollIsCalledDuringALongRun) {
  // Record 2 jumps to itself, so the run would never finish by itself. The third poll unloads the
  // main window, and that end has to get out of the running text; the poll count staying at 3
  // shows that the loop stopped right there.
  records_.records[2] = u"\\#2";
  int polls_at_close = 0;
  host_.on_poll = [&] {
    if (++polls_at_close == 3) player_->OnMainUnload();
  };
  ASSERT_TRUE(Start(u"\\#2"));
  EXPECT_EQ(ended_.why, platform::ExitWhy::kClose);
  EXPECT_EQ(host_.polls, 3);
}

}  // namespace
}  // namespace tsuzuri::testing
