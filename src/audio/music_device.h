// SPDX-License-Identifier: MIT
#pragma once
// The music device ("sequencer"): MIDI files through the FluidSynth engine,
// and whatever SDL_mixer's music decoders read (OGG, MP3, FLAC, WAV).

#include <SDL2/SDL_mixer.h>

#include "audio/fluid_engine.h"
#include "audio/media_device.h"

namespace tsuzuri::audio {

class MusicDevice : public MediaDevice {
 public:
  // engine may be null (no SoundFont): MIDI files are then refused, giving
  // midi_problem as the reason.
  MusicDevice(FluidEngine* engine, std::string midi_problem);
  ~MusicDevice() override;

 protected:
  std::optional<std::string> OpenMedia(std::vector<uint8_t> bytes, int32_t* length_ms) override;
  void CloseMedia() override;
  void PlayMedia(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) override;
  void StopMedia() override;
  void PauseMedia() override;
  void ResumeMedia() override;

 private:
  std::optional<std::string> OpenMidi(std::vector<uint8_t> bytes, int32_t* length_ms);
  std::optional<std::string> OpenDecoded(std::vector<uint8_t> bytes, int32_t* length_ms);

  FluidEngine* engine_;
  std::string midi_problem_;
  bool midi_ = false;
  std::vector<uint8_t> bytes_;  // the decoders stream from it
  Mix_Music* music_ = nullptr;
};

}  // namespace tsuzuri::audio
