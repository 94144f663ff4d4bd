#pragma once
// The music and sound devices of the desktop player. The audio module is
// loaded and opened on a thread of its own once the first page is on the
// screen (StartOpening), so it costs the start nothing; a device call before
// that opens it at once, and one during the opening waits for it. Without
// audio, or when the module cannot be loaded (said once on stderr), the
// devices are silent.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "core/platform/host.h"

namespace tsuzuri::audio {
class AudioSystem;
}

namespace tsuzuri::desktop {

class DeferredAudio {
 public:
  // enabled false: silent, and the module is never loaded.
  DeferredAudio(bool enabled, std::string soundfont);
  ~DeferredAudio();
  DeferredAudio(const DeferredAudio&) = delete;
  DeferredAudio& operator=(const DeferredAudio&) = delete;

  void StartOpening();  // at most once; later calls do nothing
  platform::Device& Music() { return music_; }
  platform::Device& Sound() { return sound_; }

 private:
  class Proxy : public platform::Device {
   public:
    Proxy(DeferredAudio& owner, bool music) : owner_(owner), music_(music) {}
    void SetFileName(const Text& path) override { Target().SetFileName(path); }
    void SendCommand(const Text& word) override { Target().SendCommand(word); }
    void SetFrom(int16_t from) override { Target().SetFrom(from); }
    void SetTo(int32_t to) override { Target().SetTo(to); }
    void SetNotify(bool notify) override { Target().SetNotify(notify); }
    int32_t MediaLength() override { return Target().MediaLength(); }

   private:
    platform::Device& Target();
    DeferredAudio& owner_;
    bool music_;
  };

  void Open();
  audio::AudioSystem* Ready();

  bool enabled_;
  std::string soundfont_;
  bool started_ = false;
  std::thread opener_;
  audio::AudioSystem* system_ = nullptr;  // owned; never freed, the devices may play to the end
  std::unique_ptr<platform::Device> silent_music_;
  std::unique_ptr<platform::Device> silent_sound_;
  Proxy music_{*this, true};
  Proxy sound_{*this, false};
};

}  // namespace tsuzuri::desktop
