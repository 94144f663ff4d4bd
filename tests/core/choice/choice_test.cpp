// SPDX-License-Identifier: MIT
// The choice menu: parse, offer, decide, take the body out.
#include <gtest/gtest.h>

#include "core/choice/build_choices.h"
#include "core/player_fixture.h"
#include "support/case_name.h"

namespace tsuzuri::testing {
namespace {

// Drives the choice menu both through BuildChoices alone and through a whole player on a fake
// host. A block lists entries as condition, "%" and caption, split by commas up to "@", then one
// body per entry, closed by "@". Entries whose condition is empty or yields -1 are offered; the
// row picked leads back to the entry number and so to the body that is run. Tests script the picks
// in decide_selections before the run starts, and use during_modal to look at the window while it
// is open, since its lists are gone afterwards.
const Text kWorkedExample =
    u"\\?%北へ進む,AA?1%小屋に入る,%引き返す@(北の道を進んだ。\\#12)@(小屋の扉を開けた。\\#13)@"
    u"(森を出た。\\#2)@続きの文";

// AA starts at 0, so AA?1 yields 0 and entry 2 is left out. The rows are then entries 1 and 3, and
// row 1, counted from zero, is entry 3.
TEST_F(PlayerTest, WorkedExampleRunsTheChosenBody) {
  // The third body ends in \#2, which puts this record's text on the page.
  records_.records[2] = u"rec2";
  host_.decide_selections = {1};
  // Start gives true when the program has ended, so false means the run came through without a
  // fatal error.
  ASSERT_FALSE(Start(kWorkedExample));
  // The order matters: the items are added before the window is shown, the page is brought up to
  // date before the modal wait, and the window is closed before the chosen body reaches the page.
  std::vector<std::string> expected = {"LoadChoice",
                                       "AddChoiceItem((1):北へ進む)",
                                       "AddChoiceItem((3):引き返す)",
                                       "ShowPage()",
                                       "ShowChoiceModal",
                                       "MainPlace",
                                       "PlaceChoice(8710,1710)",
                                       "OpenChoiceList",
                                       "ChoiceSelectedIndex",
                                       "CloseChoice",
                                       "Refresh(森を出た。rec2|森を出た。\\#2)"};
  EXPECT_EQ(host_.calls, expected);
  EXPECT_EQ(U8(Page()), "森を出た。rec2");
  // Pending keeps the body as it was taken out, with \#2 still in it, while the page shows the
  // record's text.
  EXPECT_EQ(U8(player_->Pending()), "森を出た。\\#2");
  EXPECT_FALSE(player_->ChoiceOpen());
  EXPECT_TRUE(player_->ChoiceItems().empty());  // destroyed with the window
}

TEST_F(PlayerTest, ListsAndNoListWhileTheWindowIsOpen) {
  std::vector<Text> items, numbers;
  bool open = false;
  // The lists are copied during the modal wait because the decision destroys them along with the
  // window.
  host_.during_modal = [&] {
    items = player_->ChoiceItems();
    numbers = player_->NoList();
    open = player_->ChoiceOpen();
  };
  host_.decide_selections = {0};
  ASSERT_FALSE(Start(kWorkedExample));
  EXPECT_TRUE(open);
  EXPECT_EQ(items, (std::vector<Text>{u"(1):北へ進む", u"(3):引き返す"}));
  // The numbers stand in the same order as the items and keep the gap left by entry 2. They, not
  // the row index, tell which body to take.
  EXPECT_EQ(numbers, (std::vector<Text>{u"1", u"3"}));
}

// BuildChoices on its own: without a player the fake's modal wait returns
// at once and leaves the window's state to look at.
struct BuildCase {
  Text text;
  // Where the bodies start, counted from one in FullMSG. For "?%a,@(A)@(B)@" FullMSG is
  // "%a,@(A)@(B)@", its "@" is the fourth character and Work is 5. With no "@" the value is what
  // it would be if one stood right after the text.
  Text work;
  std::vector<Text> items;
};

TEST(BuildChoicesTest, WorkAndItems) {
  // A condition runs to the first "%" and a caption from there to the next comma, which is why a
  // comma may stand in a condition and a "%" in a caption. In the row with four conditions AA is
  // 0, so they yield 0, 5, -2 and -1, and just the last entry is offered.
  const BuildCase cases[] = {
      {kWorkedExample.substr(1), u"24", {u"(1):北へ進む", u"(3):引き返す"}},
      {u"?%はい,%いいえ@(A)@(B)@", u"10", {u"(1):はい", u"(2):いいえ"}},
      {u"?%a,@(A)@(B)@", u"5", {u"(1):a", u"(2):"}},          // trailing comma: one more entry
      {u"?%a%b%c@", u"8", {u"(1):a%b%c"}},                    // "%" inside a caption
      {u"?AA?0 ,x%cap@", u"13", {u"(1):cap"}},                // "," inside a condition
      {u"?%a@b,%c@", u"4", {u"(1):a"}},                       // the first "@" closes the list
      {u"?AA?1%a,AA+5%b,AA-2%c,AA?0%d@", u"29", {u"(4):d"}},  // only -1 offers
      {u"?%a,%b", u"7", {u"(1):a", u"(2):b"}},                // no "@" at all
  };
  for (const BuildCase& c : cases) {
    FakeHost host;
    choice::ChoiceState state;
    calc::Vars vars;
    choice::ChoiceWindow shown;
    // The window is copied while it is open, as closing it would empty the fields compared below.
    host.during_modal = [&] { shown = state.window; };
    choice::BuildChoices(host, state, vars, u"", c.text);
    EXPECT_TRUE(shown.open) << U8(c.text);
    EXPECT_EQ(U8(shown.Work), U8(c.work)) << U8(c.text);
    EXPECT_EQ(shown.items, c.items) << U8(c.text);
    EXPECT_EQ(U8(shown.FullMSG), U8(c.text.substr(1)));
  }
}

TEST(BuildChoicesTest, TablesHoldConditionsAndCaptionsFromCellOne) {
  FakeHost host;
  choice::ChoiceState state;
  // Two entries do not reach cell 9, so this leftover goes away only if the tables are cleared.
  state.ChoiceText[9] = u"old";
  calc::Vars vars;
  choice::BuildChoices(host, state, vars, u"", u"?AA?0 ,x%cap,%two@");
  EXPECT_EQ(U8(state.ChoiceCond[1]), "AA?0 ,x");
  EXPECT_EQ(U8(state.ChoiceText[1]), "cap");
  EXPECT_EQ(U8(state.ChoiceText[2]), "two");
  EXPECT_TRUE(state.ChoiceText[0].empty());
  EXPECT_TRUE(state.ChoiceText[9].empty());  // cleared at every call
}

TEST(BuildChoicesTest, EachConditionIsEvaluatedOnceInEntryOrder) {
  FakeHost host;
  choice::ChoiceState state;
  calc::Vars vars;
  // Each 1+AA stores AA + 1 and yields 0; the third entry sees both.
  choice::BuildChoices(host, state, vars, u"", u"?1+AA%a,1+AA%b,AA?2%c,%d@");
  // A second evaluation of the two storing conditions would leave 4 here, and AA?2 would then not
  // offer entry 3.
  EXPECT_EQ(vars[0], 2);
  std::vector<std::string> items = {"AddChoiceItem((3):c)", "AddChoiceItem((4):d)"};
  EXPECT_EQ(host.CallsStartingWith("AddChoiceItem"), items);
}

// With no selection scripted the modal wait ends undecided. The window must still be closed and
// unloaded, and the result is empty.
TEST(BuildChoicesTest, AWaitEndedWithoutADecisionChoosesNothing) {
  FakeHost host;
  choice::ChoiceState state;
  calc::Vars vars;
  EXPECT_FALSE(choice::BuildChoices(host, state, vars, u"", u"?%a@(A)@"));
  EXPECT_EQ(host.calls.back(), "CloseChoice");
  EXPECT_FALSE(state.window.loaded);
  EXPECT_TRUE(state.window.items.empty());
}

TEST(BuildChoicesTest, NothingOfferedShowsNothing) {
  FakeHost host;
  choice::ChoiceState state;
  calc::Vars vars;
  // AA is 0, so the one condition yields 0. With no row to offer, neither the page nor the modal
  // window is shown.
  EXPECT_FALSE(choice::BuildChoices(host, state, vars, u"", u"?AA?1%a@(A)@"));
  EXPECT_TRUE(host.CallsStartingWith("ShowChoiceModal").empty());
  EXPECT_TRUE(host.CallsStartingWith("ShowPage").empty());
  EXPECT_FALSE(state.window.open);
}

struct BodyCase {
  const char* why;
  Text block;  // after the "\?"
  // Rows to pick, counted from zero among the offered entries, one for each press of decide.
  std::vector<int> selections;
  Text page;
};

// GoogleTest prints the case by this sentence instead of dumping the bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.why; }

class ChoiceBodyTest : public PlayerTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ChoiceBodyTest, RunsTheBodyTakenOut) {
  const BodyCase& c = GetParam();
  host_.decide_selections.assign(c.selections.begin(), c.selections.end());
  ASSERT_FALSE(Start(u"\\?" + c.block));
  EXPECT_EQ(U8(Page()), U8(c.page));
  // An empty queue shows that the scripted selections were used up, so a refused one such as -1 or
  // 5 really led to another try.
  EXPECT_TRUE(host_.decide_selections.empty());
}

// An "@" ends a body only outside parentheses, and the outermost pair is dropped: "ab(cd)ef"
// becomes "abcdef" and "(p@q)" becomes "p@q". Skipping earlier bodies follows the same rule, so an
// inner block with its own "@" signs counts as one body. Where parentheses do not balance, the "@"
// signs no longer end the body: "(x@y" swallows the rest and leaves entry 2 empty, and ")x@y@"
// gives "x@y@". A missing body is empty text, not an error.
const BodyCase kBodyCases[] = {
    {"nested parentheses stay", u"%a@(x(y)z)@", {0}, u"x(y)z"},
    {"text outside parentheses stays", u"%a@ab(cd)ef@", {0}, u"abcdef"},
    {"only the outer pair goes", u"%a@((q))@", {0}, u"(q)"},
    {"an at sign inside parentheses", u"%a@(p@q)@", {0}, u"p@q"},
    {"an empty body", u"%a,%b@@(B)@", {0}, u""},
    {"skipping a body with an at sign inside", u"%a,%b@(p@q)@B@", {1}, u"B"},
    {"a gap keeps entry numbers", u"%a,AA?1%b,%c@(A)@(B)@(C)@", {1}, u"C"},
    {"the empty caption of a trailing comma", u"%a,@(A)@(B)@", {1}, u"B"},
    {"what follows the bodies is not run", u"%a@(A)@rest", {0}, u"A"},
    {"a further block inside a body", u"%a,%b@(\\?%x,%y@(X)@(Y)@)@B@", {0, 1}, u"Y"},
    {"a later entry skips the inner block", u"%a,%b@(\\?%x,%y@(X)@(Y)@)@B@", {1}, u"B"},
    {"nothing selected reopens first", u"%a,%b@(A)@(B)@", {-1, 5, 1}, u"B"},
    {"a block without its closing at sign", u"%a,%b", {1}, u""},
    {"fewer bodies than entries", u"%a,%b@(A)@", {1}, u""},
    {"a body that never closes", u"%a@(abc", {0}, u"abc"},
    {"an unbalanced body runs to the end", u"%a,%b@(x@y", {1}, u""},
    {"a closing parenthesis first", u"%a@)x@y@", {0}, u"x@y@"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceBodyTest, ::testing::ValuesIn(kBodyCases), CaseNameFromWhy());

TEST_F(PlayerTest, DecideWithNothingSelectedReopensAndKeepsPending) {
  Text pending_then;
  host_.decide_selections = {-1, 0};
  // Taken during the wait: the block must still be pending in full while no row has been decided.
  host_.during_modal = [&] { pending_then = player_->Pending(); };
  ASSERT_FALSE(Start(u"one\\P\\?%a@(A)@"));
  // \P held the run after "one", so the block is not met until this click.
  ASSERT_FALSE(ClickPage());
  EXPECT_EQ(U8(pending_then), "\\?%a@(A)@");
  auto after_show = host_.CallsStartingWith("OpenChoiceList");
  EXPECT_EQ(after_show.size(), 2u);  // the activation, then the empty decide
  EXPECT_EQ(U8(Page()), "oneA");
}

TEST_F(PlayerTest, EditingTheComboFocusesDecide) {
  ASSERT_FALSE(Start(u""));
  player_->OnChoiceEdit();
  EXPECT_EQ(host_.calls.back(), "FocusDecide");
}

TEST_F(PlayerTest, ChoiceWindowIsShownOverThePage) {
  host_.decide_selections = {0};
  ASSERT_FALSE(Start(u"pre\\?%a@(A)@"));
  auto shown = std::find(host_.calls.begin(), host_.calls.end(), "ShowChoiceModal");
  // Guards the step back below, which needs a call before the one found.
  ASSERT_NE(shown, host_.calls.begin());
  EXPECT_EQ(*(shown - 1), "ShowPage(pre)");
}

TEST_F(PlayerTest, NoEntryOfferedStopsTheRun) {
  ASSERT_FALSE(Start(u"one\\P\\?AA?1%a@(A)@tail"));
  // Drops the calls of the first part, so that what is compared is the click's work alone.
  host_.calls.clear();
  ASSERT_FALSE(ClickPage());
  // Setting FullMSG creates the window, hidden, even when nothing is offered.
  std::vector<std::string> expected = {"SetNextPageVisible(0)", "LoadChoice",
                                       "Refresh(one|\\?AA?1%a@(A)@tail)", "SetNextPageVisible(1)"};
  EXPECT_EQ(host_.calls, expected);
  // The block and its tail stay pending, as nothing was chosen that could take their place.
  EXPECT_EQ(U8(player_->Pending()), "\\?AA?1%a@(A)@tail");
}

// count entries captioned 1.. and their bodies, each body k "(" k suffix ")".
Text Entries(int count, const Text& suffix = u"") {
  // For example, a count of 2 with suffix "x" gives "%1,%2@(1x)@(2x)@".
  Text block;
  for (int i = 1; i <= count; ++i) block += (i > 1 ? u",%" : u"%") + DecimalText(i);
  block += u"@";
  for (int i = 1; i <= count; ++i) block += u"(" + DecimalText(i) + suffix + u")@";
  return block;
}

// Row 14 of the first list is entry 15, whose body "15\#2" writes 15 and then runs record 2. That
// record is a second block of fifteen, where row 13 is entry 14, so the page reads "1514".
TEST_F(PlayerTest, FifteenEntriesTwice) {
  records_.records[2] = u"\\?" + Entries(15);
  host_.decide_selections = {14, 13};
  ASSERT_FALSE(Start(u"\\?" + Entries(15, u"\\#2")));
  EXPECT_EQ(U8(Page()), "1514");
  auto items = host_.CallsStartingWith("AddChoiceItem");
  ASSERT_EQ(items.size(), 30u);
  EXPECT_EQ(items[14], "AddChoiceItem((15):15)");
  EXPECT_EQ(items[15], "AddChoiceItem((1):1)");  // the second list starts afresh
}

// Fifteen entries are the limit. The second block reaches sixteen through its trailing comma
// alone, since a comma before "@" opens one more, empty entry.
TEST_F(PlayerTest, SixteenthEntryEnds) {
  for (const Text& block :
       {Entries(16), Text(u"%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,@")}) {
    host_.message_boxes.clear();
    ASSERT_TRUE(Start(u"\\?" + block)) << U8(block);
    EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
    ASSERT_EQ(host_.message_boxes.size(), 1u);
    EXPECT_EQ(U8(host_.message_boxes[0]), U8(QuotedReport(choice::kTooManyChoicesMessage, block)));
    EXPECT_TRUE(host_.CallsStartingWith("ShowChoiceModal").empty());
  }
}

// Entries past the fifteenth stop the player at once only when they hold text;
// empty ones wait their turn, after the conditions of entries 1 to 15.
struct PastCellsCase {
  const char* why;
  Text tail;  // what follows "1/0%a,...,%o" before the closing "@"
  // True when the division by zero in entry 1 is reported before the count is, which shows that
  // the conditions were evaluated first.
  bool condition_error_first;
};

void PrintTo(const PastCellsCase& c, std::ostream* os) { *os << c.why; }

class EntriesPastTheCellsTest : public PlayerTest,
                                public ::testing::WithParamInterface<PastCellsCase> {};

const PastCellsCase kPastCellsCases[] = {
    {"an empty sixteenth entry from a comma before the at sign", u",", true},
    {"a sixteenth entry that is only its percent sign", u",%", true},
    {"an empty sixteenth and seventeenth entry", u",%,", true},
    {"a sixteenth entry with a caption", u",%p", false},
    {"a sixteenth entry with a condition", u",AA?1%p", false},
    {"an empty sixteenth entry and a seventeenth with a condition", u",%,x", false},
};

TEST_P(EntriesPastTheCellsTest, ReportTheRightErrorFirst) {
  const PastCellsCase& c = GetParam();
  // The first condition is a probe: evaluating it ends the program with the division error. The
  // loop adds b to o, which makes fifteen entries, and the tail brings those past the limit.
  Text block = u"1/0%a";
  for (char16_t letter = u'b'; letter <= u'o'; ++letter) block += Text(u",%") + letter;
  block += c.tail + u"@";
  ASSERT_TRUE(Start(u"\\?" + block));
  EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
  ASSERT_EQ(host_.message_boxes.size(), 1u);
  Text too_many = QuotedReport(choice::kTooManyChoicesMessage, block);
  if (c.condition_error_first) {
    EXPECT_NE(U8(host_.message_boxes[0]).find("分母が０で除算はできません。"), std::string::npos)
        << U8(host_.message_boxes[0]);
    // The quoted condition has a space at its end that the block does not have: it is added before
    // evaluation, because a statement needs a character that ends it.
    EXPECT_NE(U8(host_.message_boxes[0]).find("<1/0 >"), std::string::npos);
  } else {
    EXPECT_EQ(U8(host_.message_boxes[0]), U8(too_many));
  }
  EXPECT_TRUE(host_.CallsStartingWith("ShowChoiceModal").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EntriesPastTheCellsTest, ::testing::ValuesIn(kPastCellsCases),
                         CaseNameFromWhy());

TEST(BuildChoicesTest, EntriesBeforeAnEmptySixteenthAreOfferedBeforeItEnds) {
  FakeHost host;
  choice::ChoiceState state;
  calc::Vars vars;
  // 1+AA stores its sum in AA and yields 0, so AA counts the conditions evaluated and no entry is
  // offered.
  Text block = u"?1+AA%a";
  for (char16_t letter = u'b'; letter <= u'o'; ++letter) block += Text(u",1+AA%") + letter;
  block += u",@";
  // Called without a player, the fatal error arrives here as an exception. The values stored
  // before it stay in vars.
  EXPECT_THROW(choice::BuildChoices(host, state, vars, u"", block), FatalError);
  EXPECT_EQ(vars[0], 15);  // every condition of the fifteen ran once
  EXPECT_TRUE(host.CallsStartingWith("ShowChoiceModal").empty());
}

TEST_F(PlayerTest, ChoiceActivatePlacesItRightOfTheMainWindow) {
  ASSERT_FALSE(Start(u""));
  // The left edge moves from 930 to 7540, a shift of 6610, while the top edge is taken over as it
  // is.
  host_.main_place = {930, 1515};
  host_.calls.clear();
  player_->OnChoiceActivate();
  std::vector<std::string> expected = {"MainPlace", "PlaceChoice(7540,1515)", "OpenChoiceList"};
  EXPECT_EQ(host_.calls, expected);
}

TEST_F(PlayerTest, ConditionErrorEndsTheProgram) {
  // "#" starts neither a number nor a variable name, so evaluating the condition is a fatal error.
  ASSERT_TRUE(Start(u"\\?#1?1%a@(A)@"));
  EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
  EXPECT_EQ(host_.message_boxes.size(), 1u);
}

}  // namespace
}  // namespace tsuzuri::testing
