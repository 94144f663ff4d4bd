// SPDX-License-Identifier: MIT
// A snapshot taken at a page and restored later continues the story exactly
// as it went on from the page where it was taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calc/scan.h"
#include "player_fixture.h"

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

}  // namespace
}  // namespace tsuzuri::testing
