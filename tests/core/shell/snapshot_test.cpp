// SPDX-License-Identifier: MIT
// A snapshot taken at a page and restored later continues the story exactly
// as it went on from the page where it was taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/calc/scan.h"
#include "core/player_fixture.h"

namespace tsuzuri::testing {
namespace {

struct Seen {
  std::string page;
  std::string pending;
  int32_t ab;
  bool operator==(const Seen&) const = default;
};

class SnapshotTest : public PlayerTest {
 protected:
  std::vector<Seen> PressTimes(int n) {
    std::vector<Seen> seen;
    for (int i = 0; i < n; ++i) {
      EXPECT_FALSE(ClickPage());
      seen.push_back({U8(Page()), U8(player_->Pending()), player_->Vars()[calc::VarIndex(u"AB")]});
    }
    return seen;
  }
};

TEST_F(SnapshotTest, RestoredStateContinuesAsAfterTheSave) {
  ASSERT_FALSE(Start(u"\\MPbgm.mid/\\[5=AB]一\\P二\\[3=AB]\\MS/\\MRx/\\P\\C三\\P四"));
  ASSERT_FALSE(ClickPage());  // 一二, AB 3, the music paused and resumed
  const shell::Snapshot saved = player_->TakeSnapshot();
  const std::vector<Seen> after_save = PressTimes(2);
  host_.calls.clear();
  player_->Restore(saved, Text(u"bgm.mid"));
  EXPECT_EQ(U8(Page()), "一二");
  const std::vector<std::string> music = host_.CallsStartingWith("MIDIPlay");
  ASSERT_GE(music.size(), 3u);
  EXPECT_EQ(music[0], "MIDIPlay.Command=stop");
  EXPECT_EQ(music[1], "MIDIPlay.Command=close");
  // The file the device had, not CurMidi, which the resume left as "x".
  EXPECT_EQ(music[2], "MIDIPlay.FileName=bgm.mid");
  EXPECT_EQ(U8(player_->TakeSnapshot().CurMidi), "x");
  EXPECT_EQ(PressTimes(2), after_save);
}

TEST_F(SnapshotTest, RestoreShowsThePageAndTheWatchWindowAndStopsTheMusicWhenNotPlaying) {
  ASSERT_FALSE(Start(u"\\=\\MPbgm.mid/一\\P二"));
  const shell::Snapshot saved = player_->TakeSnapshot();
  EXPECT_TRUE(saved.watch_shown);
  EXPECT_EQ(U8(saved.CurMidi), "bgm.mid");
  ASSERT_FALSE(ClickPage());
  records_.records[1] = u"始";
  shell::Player other(host_, records_);
  host_.calls.clear();
  other.Restore(saved, std::nullopt);
  EXPECT_EQ(U8(other.Page()), "一");
  EXPECT_EQ(U8(other.Pending()), "二");
  EXPECT_EQ(host_.CallsStartingWith("ShowWatch").size(), 1u);
  EXPECT_EQ(host_.CallsStartingWith("MIDIPlay"),
            (std::vector<std::string>{"MIDIPlay.Command=stop", "MIDIPlay.Command=close"}));
  EXPECT_EQ(U8(other.TakeSnapshot().CurMidi), "bgm.mid");
}

// Events name the record being run, so a restored state must name the saved one.
TEST_F(SnapshotTest, RestorePutsBackTheRecordBeingRun) {
  records_.records[2] = u"二\\P三";
  ASSERT_FALSE(Start(u"一\\#2"));
  const shell::Snapshot saved = player_->TakeSnapshot();
  EXPECT_EQ(saved.record, 2);
  shell::Player other(host_, records_);
  ASSERT_EQ(other.Record(), 1);
  other.Restore(saved, std::nullopt);
  EXPECT_EQ(other.Record(), 2);
}

// A choice block whose bodies set AB and show a picture of their own; the
// first leads on to a second choice in record 2.
constexpr char16_t kForkStory[] =
    u"\\[1=AB]\\/前.bmp/前\\P\\?%北,%南@(\\[2=AB]\\/北.bmp/北へ\\P北の先\\#2)@"
    u"(\\[3=AB]南へ\\P南の先)@";
constexpr char16_t kSecondChoice[] = u"\\P\\?%x,%y@(x)@(y)@";

class ChoiceSnapshotTest : public PlayerTest {
 protected:
  void SetUp() override { records_.records[2] = kSecondChoice; }
  // Clicks to the choice, keeps a snapshot taken while it waits, and
  // decides item `first`.
  shell::Snapshot TakeAtChoice(int first) {
    std::optional<shell::Snapshot> kept;
    host_.during_modal = [&] {
      if (kept || !player_->ChoiceOpen()) return;
      kept = player_->TakeSnapshot();
      boxes_at_choice_ = host_.message_boxes.size();
    };
    host_.decide_selections = {first};
    EXPECT_FALSE(ClickPage());
    host_.during_modal = nullptr;
    EXPECT_TRUE(kept.has_value());
    return kept.value_or(shell::Snapshot{});
  }
  int32_t AB() const { return player_->Vars()[calc::VarIndex(u"AB")]; }
  size_t boxes_at_choice_ = 0;  // message boxes before the kept choice's decision
};

TEST_F(ChoiceSnapshotTest, SnapshotAtAChoiceKeepsTheWindowAndThePicture) {
  ASSERT_FALSE(Start(kForkStory));
  const shell::Snapshot at_choice = TakeAtChoice(0);
  EXPECT_TRUE(at_choice.AtChoice());
  EXPECT_EQ(at_choice.choice.window.items, (std::vector<Text>{u"(1):北", u"(2):南"}));
  EXPECT_EQ(U8(at_choice.picture), "前.bmp");
  EXPECT_EQ(at_choice.vars[calc::VarIndex(u"AB")], 1);
  EXPECT_EQ(AB(), 2);
  EXPECT_EQ(U8(player_->TakeSnapshot().picture), "北.bmp");
  EXPECT_FALSE(player_->TakeSnapshot().AtChoice());
}

// Restoring from a page and from inside the wait of a later choice both show
// the kept choice again; the other entry then leads where it leads, with the
// variables and the picture of the moment the snapshot was taken.
TEST_F(ChoiceSnapshotTest, RestoredChoiceTakesTheOtherEntry) {
  for (const bool from_a_wait : {false, true}) {
    SCOPED_TRACE(from_a_wait ? "inside a choice wait" : "at a page");
    ASSERT_FALSE(Start(kForkStory));
    const shell::Snapshot at_choice = TakeAtChoice(0);
    ASSERT_FALSE(ClickPage());  // 北の先, then record 2's page break
    host_.calls.clear();
    bool restored = false;
    if (from_a_wait) {
      host_.during_modal = [&] {
        if (!restored && player_->ChoiceOpen()) restored = player_->Restore(at_choice);
      };
      host_.decide_selections = {1};
      ASSERT_FALSE(ClickPage());  // the x/y choice, left for the restore
      EXPECT_EQ(host_.CallsStartingWith("AddChoiceItem((1):x)").size(), 1u);
    } else {
      host_.decide_selections = {1};
      ASSERT_FALSE(Ends([&] { restored = player_->Restore(at_choice); }));
    }
    host_.during_modal = nullptr;
    EXPECT_TRUE(restored);
    EXPECT_TRUE(host_.decide_selections.empty());
    EXPECT_EQ(host_.CallsStartingWith("AddChoiceItem").back(), "AddChoiceItem((2):南)");
    EXPECT_EQ(U8(Page()), "前南へ");
    EXPECT_EQ(AB(), 3);
    EXPECT_EQ(host_.CallsStartingWith("LoadPicture").back(), "LoadPicture(前.bmp)");
    EXPECT_TRUE(player_->NextPageVisible());
    EXPECT_FALSE(player_->ChoiceOpen());
    ASSERT_FALSE(ClickPage());
    EXPECT_EQ(U8(Page()), "前南へ南の先");
  }
}

// The trace boxes of the run that opened the choice go on after a restored
// decision as they went on after the first one.
TEST_F(ChoiceSnapshotTest, RestoredChoiceRunsOnWithTheTraceOfItsRun) {
  ASSERT_FALSE(Start(u"始\\P\\ﾃ\\?%a@(z\\[1=AB])@"));
  const shell::Snapshot at_choice = TakeAtChoice(0);
  EXPECT_TRUE(at_choice.choice.run_traces);
  const std::vector<Text> after_decision(host_.message_boxes.begin() + boxes_at_choice_,
                                         host_.message_boxes.end());
  ASSERT_FALSE(after_decision.empty());
  host_.message_boxes.clear();
  host_.decide_selections = {0};
  ASSERT_FALSE(Ends([&] { player_->Restore(at_choice); }));
  EXPECT_EQ(host_.message_boxes, after_decision);
}

// A restore asked for while a run shows a message box cannot leave it.
TEST_F(ChoiceSnapshotTest, RestoreIsRefusedInsideAMessageBoxOfARun) {
  ASSERT_FALSE(Start(u"一\\P二"));
  const shell::Snapshot first = player_->TakeSnapshot();
  std::optional<bool> restored;
  host_.during_modal = [&] {
    if (!restored) restored = player_->Restore(first);
  };
  ASSERT_FALSE(Start(u"\\ﾃ三"));
  host_.during_modal = nullptr;
  ASSERT_TRUE(restored.has_value());
  EXPECT_FALSE(*restored);
  EXPECT_EQ(U8(Page()), "三");
}

}  // namespace
}  // namespace tsuzuri::testing
