// SPDX-License-Identifier: MIT
// Start-up, the page flow, placement, the watch refresh and shutdown.
#include <gtest/gtest.h>

#include "core/player_fixture.h"
#include "core/shell/placement.h"

namespace tsuzuri::testing {
namespace {

// Loading alone reads the record and refreshes the page, with no window call. Showing, creating
// the choice window and placing follow only on activation, in that order.
TEST_F(PlayerTest, StartUpComposesTheFirstPageBeforeAnyWindow) {
  ASSERT_FALSE(Start(u"abc"));
  EXPECT_EQ(records_.reads, std::vector<std::string>{"msg.txt#1"});
  EXPECT_EQ(host_.calls, std::vector<std::string>{"Refresh(abc|)"});
  player_->OnBackActivate();
  player_->OnMainActivate();
  std::vector<std::string> expected = {"Refresh(abc|)",       "ShowMain",
                                       "LoadChoice",          "ScreenSize",
                                       "PlaceMain(930,1515)", "SetBackdropEnabled(0)"};
  EXPECT_EQ(host_.calls, expected);
  EXPECT_TRUE(player_->NextPageVisible());
  EXPECT_FALSE(player_->PendingVisible());
}

// EndProgram is logged as its reason and then its code. It is the only call, so the end leaves the
// load before the refresh that would otherwise come.
TEST_F(PlayerTest, EndOnTheFirstPageShowsNoWindow) {
  ASSERT_TRUE(Start(u"\\E"));
  EXPECT_EQ(host_.calls, std::vector<std::string>{"EndProgram(0,0)"});
}

// Names in the options ignore case, so "ab" sets index 1. Single letters come after the 26 * 26 =
// 676 pairs, which puts Z at 676 + 25 = 701.
TEST_F(PlayerTest, StartOptionsSetVariablesAndTheRecord) {
  records_.records[3] = u"three";
  shell::StartOptions options;
  options.start_record = 3;
  options.sets = {{u"ab", 7}, {u"Z", -2}};
  ASSERT_FALSE(Start(u"three", options));
  EXPECT_EQ(player_->Vars()[1], 7);
  EXPECT_EQ(player_->Vars()[701], -2);
  EXPECT_EQ(records_.reads, std::vector<std::string>{"msg.txt#3"});
}

TEST_F(PlayerTest, RecordIsTheOneWhoseTextRuns) {
  records_.records[4] = u"four\\P\\#2/";
  records_.records[2] = u"two\\P";
  shell::StartOptions options;
  options.start_record = 4;
  // Start stores its text under the start record, so the text of record 4 is passed again here to
  // keep it the same.
  ASSERT_FALSE(Start(u"four\\P\\#2/", options));
  EXPECT_EQ(player_->Record(), 4);  // the page break stops before the jump
  ASSERT_FALSE(ClickPage());
  EXPECT_EQ(player_->Record(), 2);
}

// Start stores a text even under number 0, so the error comes from the number itself and not from
// an absent record.
TEST_F(PlayerTest, ErrorAtStartUpShowsItsBoxAndEnds) {
  shell::StartOptions options;
  options.start_record = 0;
  ASSERT_TRUE(Start(u"", options));
  std::vector<std::string> expected = {"MessageBox(bad record number 0)", "EndProgram(2,1)"};
  EXPECT_EQ(host_.calls, expected);
}

TEST_F(PlayerTest, PageButtonRunsThePendingTextAndHidesItselfMeanwhile) {
  ASSERT_FALSE(Start(u"one\\ﾃ\\Ptwo"));
  host_.calls.clear();
  // The hook would add an entry for each box shown. The first run's trace box came before the hook
  // was set, so the list staying empty means that neither click was traced.
  std::vector<bool> visible_in_box;
  host_.during_modal = [&] { visible_in_box.push_back(player_->NextPageVisible()); };
  // The next run starts untraced; a trace command in it shows boxes again.
  records_.records[2] = u"x";
  ASSERT_FALSE(ClickPage());
  // A page break does not clear the page: "two" is added to "one".
  EXPECT_EQ(U8(Page()), "onetwo");
  std::vector<std::string> expected = {"SetNextPageVisible(0)", "Refresh(onetwo|two)",
                                       "SetNextPageVisible(1)"};
  EXPECT_EQ(host_.calls, expected);
  // A run that ends without a page break leaves TBuf: the next click runs it again.
  ASSERT_FALSE(ClickPage());
  EXPECT_EQ(U8(Page()), "onetwotwo");
  EXPECT_TRUE(visible_in_box.empty());
}

// Here the trace command sits in the pending text, so the click itself shows two boxes, one for
// the command and one for "a". The button must be hidden in both and back once the run is over.
TEST_F(PlayerTest, PageButtonHiddenDuringATraceBox) {
  ASSERT_FALSE(Start(u"\\P\\ﾃa"));
  std::vector<bool> visible;
  host_.during_modal = [&] { visible.push_back(player_->NextPageVisible()); };
  ASSERT_FALSE(ClickPage());
  EXPECT_EQ(visible, (std::vector<bool>{false, false}));
  EXPECT_TRUE(player_->NextPageVisible());
}

// Without a page break nothing was parked, so the click runs an empty text and the page stays as
// it was.
TEST_F(PlayerTest, FirstPageWithoutBreakClickRunsEmptyText) {
  ASSERT_FALSE(Start(u"abc"));
  ASSERT_FALSE(ClickPage());
  EXPECT_EQ(U8(Page()), "abc");
}

TEST_F(PlayerTest, ErrorInAPageRunEndsWithoutShowingTheButton) {
  ASSERT_FALSE(Start(u"\\P\\#0"));
  host_.calls.clear();
  ASSERT_TRUE(ClickPage());
  // There is no SetNextPageVisible(1) at the end: the error leaves the run before the step that
  // shows the button again.
  std::vector<std::string> expected = {"SetNextPageVisible(0)", "MessageBox(bad record number 0)",
                                       "EndProgram(2,1)"};
  EXPECT_EQ(host_.calls, expected);
}

struct PlaceCase {
  platform::Size screen;
  platform::Place main;
};

TEST(PlacementTest, CentresTheMainWindowWithTheChoiceWindowBesideIt) {
  // The expected places are half of what the screen leaves around a block 10140 wide and 5970
  // high: (12000 - 10140) / 2 = 930 and (9000 - 5970) / 2 = 1515. A smaller screen gives negative
  // room, and its halves also round to even.
  const PlaceCase cases[] = {
      {{12000, 9000}, {930, 1515}},   {{10140, 5970}, {0, 0}},
      {{12001, 9001}, {930, 1516}},  // 930.5 and 1515.5: halves to even
      {{12003, 8999}, {932, 1514}},  // 931.5 and 1514.5
      {{10139, 5969}, {0, 0}},       // -0.5 to 0
      {{10137, 5967}, {-2, -2}},     // -1.5 to -2
      {{19200, 16200}, {4530, 5115}},
  };
  for (const PlaceCase& c : cases) {
    platform::Place got = shell::MainPlaceOn(c.screen);
    EXPECT_EQ(got.left, c.main.left) << c.screen.width;
    EXPECT_EQ(got.top, c.main.top) << c.screen.height;
  }
  // The choice window starts 930 + 6610 = 7540 from the left and shares the main window's top.
  EXPECT_EQ(shell::ChoicePlaceBeside({930, 1515}).left, 7540);
  EXPECT_EQ(shell::ChoicePlaceBeside({930, 1515}).top, 1515);
}

TEST_F(PlayerTest, ActivationReturnsTheWindowAndLoadsAFreshChoiceWindow) {
  // The decision is queued before the run, since the choice is made inside ClickPage and the test
  // gets no turn in between.
  host_.decide_selections = {0};
  ASSERT_FALSE(Start(u"\\P\\?%a@(A)@"));
  player_->OnMainActivate();
  host_.main_place = {5, 5};  // dragged away
  player_->OnMainActivate();
  EXPECT_EQ(host_.CallsStartingWith("PlaceMain"),
            (std::vector<std::string>{"PlaceMain(930,1515)", "PlaceMain(930,1515)"}));
  // Two activations placed the window twice but created the choice window once, because the first
  // one was still unused.
  EXPECT_EQ(host_.CallsStartingWith("LoadChoice").size(), 1u);
  ASSERT_FALSE(ClickPage());  // the block uses the loaded window
  EXPECT_EQ(host_.CallsStartingWith("LoadChoice").size(), 1u);
  // The decision destroyed it: the next activation creates it again.
  player_->OnMainActivate();
  EXPECT_EQ(host_.CallsStartingWith("LoadChoice").size(), 2u);
}

// Both devices are closed before the program ends, the sound device too, although the script only
// played music. EndProgram has to come last, since control does not return from it to the unload.
TEST_F(PlayerTest, UnloadClosesBothDevicesThenEnds) {
  ASSERT_FALSE(Start(u"\\MPbgm.mid/"));
  host_.calls.clear();
  ASSERT_TRUE(Ends([&] { player_->OnMainUnload(); }));
  std::vector<std::string> expected = {"MIDIPlay.Command=close", "WavePlay.Command=CLOSE",
                                       "HideBackdrop", "EndProgram(1,0)"};
  EXPECT_EQ(host_.calls, expected);
  EXPECT_EQ(ended_.why, platform::ExitWhy::kClose);
}

TEST_F(PlayerTest, WatchTickDoesNothingBeforeTheWindowIsShown) {
  ASSERT_FALSE(Start(u"abc"));
  // A name that starts with a digit is an error once it is read, so a tick that looked at the
  // boxes too early would show up here.
  host_.name_boxes[0] = u"1";  // would end the program if it were read
  host_.calls.clear();
  player_->OnWatchTick();
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(PlayerTest, WatchTickRefreshesEveryProbe) {
  ASSERT_FALSE(Start(u"\\=\\[5=AA]\\[5=AB]\\[0-AB]\\[12=Z]"));
  EXPECT_EQ(host_.CallsStartingWith("ShowWatch").size(), 1u);
  player_->OnWatchTick();
  // No names have been entered yet, and an empty name shows the word SPACE.
  for (const Text& value : host_.value_boxes) EXPECT_EQ(U8(value), "SPACE");
  host_.name_boxes = {u"AA", u"ab", u"ABC", u"z", u"CD", u"", u"A"};
  host_.value_boxes[4] = u"typed";
  player_->OnWatchTick();
  // The calculations leave AA at 5, AB at -5 and Z at 12. "ab" and "z" match regardless of case,
  // and "ABC" reads the same variable as AB. CD and A were not set and show 0; for CD that also
  // replaces the typed text, so a tick overwrites what was entered in a value box.
  std::array<Text, 7> expected = {u"5", u"-5", u"-5", u"12", u"0", u"SPACE", u"0"};
  EXPECT_EQ(host_.value_boxes, expected);
}

TEST_F(PlayerTest, WatchTickDuringAModalWaitShowsValuesThen) {
  host_.name_boxes[0] = u"AB";
  // The tick fires while the choice waits for its decision, in the middle of a run. The value 3
  // was stored earlier in that same run, so the watch reads live variables and not those of the
  // last finished page.
  host_.during_modal = [&] { player_->OnWatchTick(); };
  host_.decide_selections = {0};
  ASSERT_FALSE(Start(u"\\=\\[3=AB]\\?%a@(A)@"));
  EXPECT_EQ(U8(host_.value_boxes[0]), "3");
}

TEST_F(PlayerTest, WatchTickWithABadNameEnds) {
  ASSERT_FALSE(Start(u"\\="));
  host_.name_boxes[3] = u"1A";
  EXPECT_TRUE(Ends([&] { player_->OnWatchTick(); }));
  EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
  EXPECT_EQ(host_.message_boxes.size(), 1u);
  // The probes are handled in order and the bad name is at index 3, so three values are written
  // before the error ends the tick and the later boxes are not reached.
  EXPECT_EQ(host_.CallsStartingWith("SetValueBox").size(), 3u);  // probes 0 to 2 first
}

}  // namespace
}  // namespace tsuzuri::testing
