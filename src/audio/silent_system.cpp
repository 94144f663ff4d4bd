#include "audio/silent_system.h"

namespace tsuzuri::audio {
namespace {

class SilentDevice : public platform::Device {
 public:
  void SetFileName(const Text&) override {}
  void SendCommand(const Text&) override {}
  void SetFrom(int16_t) override {}
  void SetTo(int32_t) override {}
  void SetNotify(bool) override {}
  int32_t MediaLength() override { return 0; }
};

class SilentSystem : public AudioSystem {
 public:
  platform::Device& Music() override { return music_; }
  platform::Device& Sound() override { return sound_; }

 private:
  SilentDevice music_;
  SilentDevice sound_;
};

}  // namespace

std::unique_ptr<AudioSystem> SilentAudio() { return std::make_unique<SilentSystem>(); }

}  // namespace tsuzuri::audio
