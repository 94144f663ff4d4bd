// SPDX-License-Identifier: MIT
// The desktop's audio opens beside the first page: device calls made before
// it is open wait in order and take effect once it is, and nothing waits for it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "core/shell/player.h"
#include "desktop/controls.h"
#include "desktop/deferred_audio.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop {
namespace {

constexpr int32_t kPieceLength = 4321;

// A device that writes every call into a log shared with the test thread.
class LoggedDevice : public platform::Device {
 public:
  explicit LoggedDevice(std::string name) : name_(std::move(name)) {}
  void SetFileName(const Text& path) override { Log("file " + ToUtf8(path)); }
  void SendCommand(const Text& word) override {
    Log(ToUtf8(word));
    if (word == u"open") open_ = true;
  }
  void SetFrom(int16_t from) override { Log("from " + std::to_string(from)); }
  void SetTo(int32_t to) override { Log("to " + std::to_string(to)); }
  void SetNotify(bool notify) override { Log(notify ? "notify" : "no notify"); }
  int32_t MediaLength() override { return open_ ? kPieceLength : 0; }

  std::vector<std::string> Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  void Log(const std::string& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(name_ + " " + call);
  }
  std::string name_;
  std::mutex mutex_;
  std::vector<std::string> calls_;
  bool open_ = false;
};

class FakeAudio : public audio::AudioSystem {
 public:
  platform::Device& Music() override { return music; }
  platform::Device& Sound() override { return sound; }
  LoggedDevice music{"music"};
  LoggedDevice sound{"sound"};
};

// An opener held until the test lets it go.
class HeldOpener {
 public:
  DeferredAudio::Opener Opener() {
    return [this]() -> audio::AudioSystem* {
      started_.set_value();
      release_.get_future().wait();
      return &system_;
    };
  }
  bool Started() { return started_future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  void Release() { release_.set_value(); }
  FakeAudio& System() { return system_; }

 private:
  FakeAudio system_;
  std::promise<void> started_;
  std::future<void> started_future_ = started_.get_future();
  std::promise<void> release_;
};

const std::vector<std::string> kPlayCalls = {
    "music file theme.mid", "music open", "music from 0", "music to 4321", "music notify",
    "music play"};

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
  {
    DeferredAudio audio(opener.Opener());
    PlayTheme(audio.Music());  // returns though nothing is open
    EXPECT_FALSE(opener.Started()) << "opened before the first page was shown";
    audio.StartOpening();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Started(); }, 3000));
    EXPECT_TRUE(opener.System().music.Calls().empty());
    opener.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opener.System().music.Calls().size() == 6; }, 3000));
    EXPECT_EQ(opener.System().music.Calls(), kPlayCalls)
        << "the length the play passes on is the opened piece's";
    // Once open, a call goes straight through.
    audio.Sound().SendCommand(u"pause");
    EXPECT_EQ(opener.System().sound.Calls(), std::vector<std::string>{"sound pause"});
  }
}

TEST(DeferredAudio, AStoryThatPlaysNothingNeverOpensIt) {
  bool opened = false;
  {
    DeferredAudio audio([&opened]() -> audio::AudioSystem* {
      opened = true;
      return nullptr;
    });
    audio.StartOpening();
  }
  EXPECT_FALSE(opened);
}

// The first page of a story that plays music on it is shown while the audio
// is still opening; the music starts once it is open.
TEST(DeferredAudio, TheFirstPageDoesNotWaitForTheMusic) {
  HeldOpener opener;
  DeferredAudio audio(opener.Opener());
  testing::MemoryRecords records({{1, u"\\MPtheme.mid/夕暮れの港\\P"}});
  HostOptions options;
  options.screen = {12000, 9000};
  options.first_paint = [&audio] { audio.StartOpening(); };
  bool ended = false;
  options.end = [&ended](platform::ExitWhy, int) { ended = true; };
  QtHost host(audio.Music(), audio.Sound(), std::move(options));
  shell::Player player(host, records);
  host.SetPlayer(&player);
  host.Start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return host.Form1()->Msg().Caption() == QStringLiteral("夕暮れの港"); }, 3000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return opener.Started(); }, 3000));
  EXPECT_TRUE(opener.System().music.Calls().empty());
  opener.Release();
  EXPECT_TRUE(QTest::qWaitFor([&] { return opener.System().music.Calls().size() >= 6; }, 3000));
  std::vector<std::string> calls = opener.System().music.Calls();
  EXPECT_EQ(std::vector<std::string>(calls.end() - 6, calls.end()), kPlayCalls);
}

}  // namespace
}  // namespace tsuzuri::desktop
