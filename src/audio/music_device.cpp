// SPDX-License-Identifier: MIT
#include "audio/music_device.h"

#include <cmath>

namespace tsuzuri::audio {

// Plays a piece by one of two routes, chosen from its bytes when it is opened: MIDI goes to the
// engine, anything else to SDL_mixer's music stream. midi_ and music_ record the route, and the
// transport calls follow midi_. CloseMedia undoes whichever route is open and does nothing when
// neither is.
MusicDevice::MusicDevice(FluidEngine* engine, std::string midi_problem)
    : MediaDevice("sequencer", Channel::kMusic),
      engine_(engine),
      midi_problem_(std::move(midi_problem)) {}

// The base destructor can no longer reach this class's override, so the media is closed here.
MusicDevice::~MusicDevice() { CloseMedia(); }

std::optional<std::string> MusicDevice::OpenMedia(std::vector<uint8_t> bytes, int32_t* length_ms) {
  if (LooksLikeMidi(bytes)) return OpenMidi(std::move(bytes), length_ms);
  return OpenDecoded(std::move(bytes), length_ms);
}

std::optional<std::string> MusicDevice::OpenMidi(std::vector<uint8_t> bytes, int32_t* length_ms) {
  if (!engine_) return midi_problem_;
  std::span<const uint8_t> smf = SmfPart(bytes);
  std::string why;
  std::optional<MidiTiming> timing = ReadMidiTiming(smf, &why);
  if (!timing) return why;
  *length_ms = timing->LengthMs();
  engine_->Attach();
  // smf is a view into bytes, so the engine gets a copy of just that part.
  engine_->Load(std::vector<uint8_t>(smf.begin(), smf.end()), std::move(*timing));
  midi_ = true;
  return std::nullopt;
}

std::optional<std::string> MusicDevice::OpenDecoded(std::vector<uint8_t> bytes,
                                                    int32_t* length_ms) {
  if (engine_) engine_->Detach();
  bytes_ = std::move(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music_) {
    bytes_.clear();
    return std::string(Mix_GetError());
  }
  // SDL_mixer gives a negative duration when it cannot tell; the length is then 0. 2.5 seconds
  // becomes 2500.
  double seconds = Mix_MusicDuration(music_);
  *length_ms = seconds > 0 ? static_cast<int32_t>(std::lround(seconds * 1000)) : 0;
  return std::nullopt;
}

void MusicDevice::CloseMedia() {
  if (midi_) {
    engine_->Unload();
    midi_ = false;
  }
  if (music_) {
    Mix_HaltMusic();
    // Freed before bytes_ is cleared, since the stream still reads from it.
    Mix_FreeMusic(music_);
    music_ = nullptr;
    bytes_.clear();
  }
}

// Decoded music ignores To: the player only ever asks for the whole piece.
void MusicDevice::PlayMedia(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) {
  if (midi_) {
    engine_->Play(from_ms, to_ms);
    return;
  }
  if (!from_ms && Mix_PausedMusic()) {
    Mix_ResumeMusic();
    return;
  }
  Mix_PlayMusic(music_, 1);
  // The position applies to music already playing, so it is set after the start; 1500 ms becomes
  // 1.5 s.
  if (from_ms && *from_ms > 0) Mix_SetMusicPosition(*from_ms / 1000.0);
}

void MusicDevice::StopMedia() {
  if (midi_) {
    engine_->Stop();
  } else {
    Mix_HaltMusic();
  }
}

void MusicDevice::PauseMedia() {
  if (midi_) {
    engine_->Pause();
  } else {
    Mix_PauseMusic();
  }
}

void MusicDevice::ResumeMedia() {
  if (midi_) {
    engine_->Resume();
  } else {
    Mix_ResumeMusic();
  }
}

}  // namespace tsuzuri::audio
