// SPDX-License-Identifier: MIT
// The deferred devices: calls made before the audio system is open wait in
// order and take effect once it is; only a named file opens it; closing at
// the end waits for an opening under way and drops what waited for it.

#include "modules/deferred_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "support/held_audio.h"

namespace tsuzuri::modules {
namespace {

using testing::EventuallyTrue;
using testing::HeldOpener;
using testing::kPlayThemeCalls;

void PlayTheme(platform::Device& music) {
  music.SetFileName(u"theme.mid");
  music.SendCommand(u"open");
  music.SetFrom(0);
  music.SetTo(music.MediaLength());
  music.SetNotify(true);
  music.SendCommand(u"play");
}

TEST(DeferredAudio, CallsWaitInOrderUntilTheSystemIsOpen) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  PlayTheme(audio.Music());  // returns though nothing is open
  EXPECT_FALSE(opener.Started()) << "opened before the first page was shown";
  audio.StartOpening();
  EXPECT_TRUE(EventuallyTrue([&] { return opener.Started(); }));
  EXPECT_TRUE(opener.Log().Entries().empty());
  opener.Release();
  EXPECT_TRUE(
      EventuallyTrue([&] { return opener.Log().Entries().size() == kPlayThemeCalls.size(); }));
  EXPECT_EQ(opener.Log().Entries(), kPlayThemeCalls)
      << "the length the play passes on is the opened piece's";
  // Once open, a call goes straight through.
  audio.Sound().SendCommand(u"pause");
  EXPECT_EQ(opener.Log().Entries().back(), "sound.Command=pause");
}

struct OpeningCase {
  const char* name;
  std::function<void(DeferredAudio&)> calls;
  bool opens;
};

// Only a file to play is worth loading the audio for: the closes every story
// sends at its end, or a stop on a channel that never played, are not.
TEST(DeferredAudio, OnlyANamedFileOpensIt) {
  const OpeningCase cases[] = {
      {"nothing", [](DeferredAudio&) {}, false},
      {"the closes at the end",
       [](DeferredAudio& a) {
         a.Music().SendCommand(u"close");
         a.Sound().SendCommand(u"CLOSE");
       },
       false},
      {"a stop and close on unused channels",
       [](DeferredAudio& a) {
         a.Music().SendCommand(u"stop");
         a.Music().SendCommand(u"close");
       },
       false},
      {"pause and resume",
       [](DeferredAudio& a) {
         a.Sound().SendCommand(u"pause");
         a.Sound().SendCommand(u"resume");
       },
       false},
      {"music played", [](DeferredAudio& a) { PlayTheme(a.Music()); }, true},
      {"a sound named", [](DeferredAudio& a) { a.Sound().SetFileName(u"door.wav"); }, true},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> opened = false;
    DeferredAudio audio([&opened]() -> audio::AudioSystem* {
      opened = true;
      return nullptr;  // no module: silent devices
    });
    c.calls(audio);
    audio.StartOpening();
    c.calls(audio);
    audio.Close();  // waits for an opening under way
    EXPECT_EQ(opened, c.opens);
  }
}

// A loop that stops the music on every turn before the first page is shown:
// what it sends before a file is named never waits, and once one is, the
// system opens early and the loop waits for it rather than queue without end.
TEST(DeferredAudio, ALoopOfCallsBeforeTheFirstPageQueuesFew) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  for (int i = 0; i < 100000; ++i) audio.Music().SendCommand(u"stop");
  EXPECT_FALSE(opener.Started());
  constexpr int kStops = 50000;
  std::future<void> loop = std::async(std::launch::async, [&audio] {
    audio.Music().SetFileName(u"theme.mid");
    for (int i = 0; i < kStops; ++i) audio.Music().SendCommand(u"stop");
  });
  EXPECT_TRUE(EventuallyTrue([&] { return opener.Started(); }))
      << "the system waits for a first page that the loop keeps away";
  EXPECT_EQ(loop.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "the loop went on queueing while the system was held";
  opener.Release();
  ASSERT_EQ(loop.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  std::vector<std::string> entries = opener.Log().Entries();
  ASSERT_EQ(entries.size(), 1u + kStops) << "a call lost or one from before the name";
  EXPECT_EQ(entries.front(), "music.FileName=theme.mid");
  EXPECT_EQ(entries.back(), "music.Command=stop");
}

TEST(DeferredAudio, CloseWaitsForTheOpeningThenClosesTheSystem) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  PlayTheme(audio.Music());
  audio.StartOpening();
  ASSERT_TRUE(EventuallyTrue([&] { return opener.Started(); }));
  std::future<void> closed = std::async(std::launch::async, [&audio] { audio.Close(); });
  EXPECT_EQ(closed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "closed while the system was still opening";
  opener.Release();
  ASSERT_EQ(closed.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // A player that quits loads nothing more: the queued calls are dropped.
  std::vector<std::string> expected = {"system closed"};
  EXPECT_EQ(opener.Log().Entries(), expected) << "the queued calls ran, or the system stayed open";
  // Later calls reach silent devices, and ask for no new system.
  PlayTheme(audio.Music());
  EXPECT_EQ(audio.Music().MediaLength(), 0);
  EXPECT_EQ(opener.Log().Entries(), expected);
}

}  // namespace
}  // namespace tsuzuri::modules
