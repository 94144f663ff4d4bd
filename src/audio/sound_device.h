// SPDX-License-Identifier: MIT
#pragma once
// The sound-effect device ("WaveAudio"): WAV files as SDL_mixer chunks on a
// channel of their own.

#include <SDL2/SDL_mixer.h>

#include "audio/fluid_engine.h"
#include "audio/media_device.h"

namespace tsuzuri::audio {

class SoundDevice : public MediaDevice {
 public:
  // channel: the mixer channel reserved for sound effects.
  SoundDevice(int channel, MixerOutput output);
  ~SoundDevice() override;

 protected:
  std::optional<std::string> OpenMedia(std::vector<uint8_t> bytes, int32_t* length_ms) override;
  void CloseMedia() override;
  void PlayMedia(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) override;
  void StopMedia() override;
  void PauseMedia() override;
  void ResumeMedia() override;

 private:
  int FrameBytes() const;
  void FreePart();

  int channel_;
  MixerOutput output_;
  Mix_Chunk* chunk_ = nullptr;
  Mix_Chunk* part_ = nullptr;  // a stretch of chunk_ between From and To
};

}  // namespace tsuzuri::audio
