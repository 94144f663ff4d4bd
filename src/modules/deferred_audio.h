// SPDX-License-Identifier: MIT
#pragma once
// The music and sound devices of the players. The audio module is loaded and
// opened on a thread of its own, once the first page is on the screen and
// only when a story names a file to play: a story that plays nothing never
// loads it, however often it stops or closes its channels. Until it is open,
// device calls are queued, in order, and take effect when it is; nothing
// waits for it. Without audio, or when the module cannot be loaded (said once
// on stderr), the devices are silent.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/medium_gate.h"
#include "core/platform/host.h"

namespace tsuzuri::audio {
class AudioSystem;
}

namespace tsuzuri::modules {

class DeferredAudio {
 public:
  // What opens the audio system (on the opener thread); nullptr: silent.
  using Opener = std::function<audio::AudioSystem*()>;

  // enabled false: silent, and the module is never loaded. program starts the
  // line that says the module could not be loaded.
  DeferredAudio(bool enabled, std::string soundfont, std::string program);
  // For tests: open stands in for loading the module.
  explicit DeferredAudio(Opener open);
  ~DeferredAudio();
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  // The first page is on the screen: the opening may start (at once when a
  // file has been named). Later calls do nothing.
  void StartOpening();
  // An "open" of a file its channel refuses (audio::RefusedMediumBox) throws
  // the box at once, on the caller's thread: nothing of it is read or queued.
  platform::Device& Music() { return music_gate_; }
  platform::Device& Sound() { return sound_gate_; }
  // The reader's volume, 0 (mute) to 1; kept until the module is open, so it
  // never opens it early.
  void SetVolume(float level) { SetVolumes(level, level); }
  // Music's and sound's each on its own, kept the same way.
  void SetVolumes(float music, float sound);
  // The program is ending: waits for an opening under way, which then drops
  // the calls it queued (nothing loads for a player that is quitting), then
  // closes the system, so its devices stop; calls after this go to silent devices.
  void Close();

  // Called once, on the opener thread, when the system opened without its
  // SoundFont (the reason is its argument). Set before any device call.
  void OnSoundFontProblem(std::function<void(const std::string&)> report) {
    on_soundfont_problem_ = std::move(report);
  }

  // The length a device gives while the system is still opening: a To set to
  // it means the length of the media open when the call takes effect.
  static constexpr int32_t kLengthOnceOpen = INT32_MIN;

 private:
  std::function<void(const std::string&)> on_soundfont_problem_;
  using Call = std::function<void(platform::Device&)>;

  class Proxy : public platform::Device {
   public:
    Proxy(DeferredAudio& owner, bool music) : owner_(owner), music_(music) {}
    void SetFileName(const Text& path) override;
    void SendCommand(const Text& word) override;
    void SetFrom(int16_t from) override;
    void SetTo(int32_t to) override;
    void SetNotify(bool notify) override;
    int32_t MediaLength() override;

   private:
    DeferredAudio& owner_;
    bool music_;
  };

  // Runs call on the device now when the system is open, else queues it;
  // names_file: the call gives the device a file, so the system is needed.
  void Do(bool music, Call call, bool names_file = false);
  platform::Device& Target(bool music);  // with mutex_ held and open_ true
  void LaunchLocked();
  void Open();

  // A story that sends its devices thousands of calls before the system is
  // open (a loop before the first page) opens it at once, and past the second
  // bound waits for it: the queue stays small.
  static constexpr size_t kOpenEarlyAt = 4096;
  static constexpr size_t kWaitAt = 16384;

  Opener open_system_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool may_open_ = false;  // the first page is on the screen
  // Close was called: the opening stops short, and the queued calls are dropped.
  std::atomic<bool> closing_ = false;
  bool wanted_ = false;  // a file was named: a story plays something
  bool launched_ = false;
  bool open_ = false;  // the opener is done; calls go straight through
  std::vector<std::pair<bool, Call>> waiting_;
  std::thread opener_;
  float music_volume_ = 1.0f;
  float sound_volume_ = 1.0f;
  audio::AudioSystem* system_ = nullptr;  // owned; never freed, the devices may play to the end
  std::unique_ptr<platform::Device> silent_music_;
  std::unique_ptr<platform::Device> silent_sound_;
  Proxy music_{*this, true};
  Proxy sound_{*this, false};
  audio::MediumGate music_gate_{audio::Channel::kMusic, music_};
  audio::MediumGate sound_gate_{audio::Channel::kSound, sound_};
};

}  // namespace tsuzuri::modules
