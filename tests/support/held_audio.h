// SPDX-License-Identifier: MIT
#pragma once
// An audio system for the deferred devices' tests: its opener is held until
// the test lets it go, and its devices ("music", "sound") write every call
// into one log that the test thread reads. Header-only, for any test folder.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_system.h"
#include "core/platform/host.h"
#include "core/text.h"
#include "modules/deferred_audio.h"
#include "support/fake_device.h"

namespace tsuzuri::testing {

inline constexpr int32_t kPieceLength = 4321;

// The calls of the player's music command for theme.mid on an unused channel,
// the length being the opened piece's.
inline const std::vector<std::string> kPlayThemeCalls = {
    "music.FileName=theme.mid", "music.Command=open", "music.From=0",
    "music.MediaLength",        "music.To=4321",      "music.Notify=1",
    "music.Command=play"};

// Every device call, and the end of the system, in the order they came.
class AudioLog {
 public:
  void Add(const std::string& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  }
  std::vector<std::string> Entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  bool Has(const std::string& entry) {
    std::lock_guard lock(mutex_);
    for (const std::string& e : entries_) {
      if (e == entry) return true;
    }
    return false;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

// The length it answers is the opened piece's once it has been opened.
class LoggedDevice : public FakeDevice {
 public:
  LoggedDevice(std::string name, AudioLog& log)
      : FakeDevice(std::move(name), [&log](std::string call) { log.Add(call); }) {
    media_length = 0;
  }
  void SendCommand(const Text& word) override {
    FakeDevice::SendCommand(word);
    if (word == u"open") media_length = kPieceLength;
  }
};

class LoggedAudio : public audio::AudioSystem {
 public:
  explicit LoggedAudio(AudioLog& log) : log_(log), music_("music", log), sound_("sound", log) {}
  ~LoggedAudio() override { log_.Add("system closed"); }
  platform::Device& Music() override { return music_; }
  platform::Device& Sound() override { return sound_; }

 private:
  AudioLog& log_;
  LoggedDevice music_;
  LoggedDevice sound_;
};

// An opener held until Release(). Declare it before the DeferredAudio it
// opens for, so that it outlives it.
class HeldOpener {
 public:
  ~HeldOpener() {
    // Unless the devices' owner closed it, the system is the test's to free.
    if (!log_.Has("system closed")) delete system_;
  }
  modules::DeferredAudio::Opener Opener() {
    return [this]() -> audio::AudioSystem* {
      started_.set_value();
      release_future_.wait();
      return system_;
    };
  }
  bool Started() {
    return started_future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
  void Release() { release_.set_value(); }
  AudioLog& Log() { return log_; }

 private:
  AudioLog log_;
  LoggedAudio* system_ = new LoggedAudio(log_);
  std::promise<void> started_;
  std::future<void> started_future_ = started_.get_future();
  std::promise<void> release_;
  std::shared_future<void> release_future_ = release_.get_future().share();
};

// Polls until done() holds or ten seconds have passed; its last answer.
inline bool EventuallyTrue(const std::function<bool()>& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The last n entries of a log (all of them when there are fewer).
inline std::vector<std::string> LastEntries(const std::vector<std::string>& entries, size_t n) {
  return {entries.end() - static_cast<std::ptrdiff_t>(std::min(n, entries.size())), entries.end()};
}

}  // namespace tsuzuri::testing
