// SPDX-License-Identifier: MIT
#include "audio/silent_system.h"

#include "core/platform/silent_device.h"

namespace tsuzuri::audio {
namespace {

// Pairs two separate silent devices as an audio system. Both live inside the object, so the
// references it gives out last no longer than it does.
class SilentSystem : public AudioSystem {
 public:
  platform::Device& Music() override { return music_; }
  platform::Device& Sound() override { return sound_; }

 private:
  platform::SilentDevice music_;
  platform::SilentDevice sound_;
};

}  // namespace

std::unique_ptr<AudioSystem> SilentAudio() { return std::make_unique<SilentSystem>(); }

}  // namespace tsuzuri::audio
