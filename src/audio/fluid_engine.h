// SPDX-License-Identifier: MIT
#pragma once
// MIDI through one FluidSynth synthesizer that lives as long as the audio
// system, so the SoundFont is loaded once per run. Each piece gets its own
// fluid_player; the synth's output reaches SDL_mixer as its music hook.
//
// The hook runs on the audio thread; every synth and player call, from either
// thread, happens under mutex_. The calls made for a play are all short
// (parsing happens on the audio thread from an in-memory copy), so a play
// never waits long for the audio thread.

#include <SDL2/SDL_audio.h>
#include <fluidsynth.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio/fluid_font.h"
#include "audio/midi_timing.h"

namespace tsuzuri::audio {

struct MixerOutput {
  int rate = 44100;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
};

// The synth's settings, with rate frames a second; the caller deletes them.
fluid_settings_t* NewSynthSettings(int rate);

class FluidEngine {
 public:
  // Loads the SoundFont (tens of milliseconds), cut to the programs of the
  // MIDI files in the current folder (the story's), as far as the look gets
  // before *give_up is set. nullptr, with the reason in *why, when it cannot
  // be loaded.
  static std::unique_ptr<FluidEngine> Create(const std::string& soundfont, MixerOutput output,
                                             std::string* why,
                                             const std::function<bool()>& give_up = {});
  ~FluidEngine();
  FluidEngine(const FluidEngine&) = delete;
  FluidEngine& operator=(const FluidEngine&) = delete;

  // Makes the synth the mixer's music (in place of its own decoders).
  void Attach();
  // Gives the music back to the mixer's decoders.
  void Detach();

  // Takes a piece (the SMF bytes) in place of the one held; nothing plays yet.
  // A program the loaded cut of the SoundFont lacks is loaded first.
  void Load(std::vector<uint8_t> smf, MidiTiming timing);
  void Unload();
  // From from_ms (nullopt: continue a paused piece, else from the start) to
  // to_ms (nullopt: the end).
  void Play(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms);
  void Pause();
  void Resume();
  void Stop();
  // A piece plays, or its last notes die away, and it is not paused.
  bool Sounding();
  // Scales the synth's gain: 0 silent, 1 as created.
  void SetVolume(float level);

 private:
  enum class State { kEmpty, kReady, kPlaying, kEnding, kEnded, kStopped };

  FluidEngine() = default;
  static void SDLCALL Mix(void* self, Uint8* stream, int len);
  void RenderLocked(Uint8* stream, int len);
  void WriteLocked(Uint8* stream, int frames) const;
  void AdvanceLocked(int frames);
  void DeletePlayerLocked();

  MixerOutput output_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::unique_ptr<FluidFont> font_;
  bool attached_ = false;

  std::mutex mutex_;
  fluid_player_t* player_ = nullptr;
  std::vector<uint8_t> smf_;
  MidiTiming timing_;
  State state_ = State::kEmpty;
  bool paused_ = false;
  std::optional<int64_t> frames_left_;  // until To
  int64_t tail_frames_ = 0;             // reverb tail rendered after the end
  std::vector<float> left_;
  std::vector<float> right_;
};

}  // namespace tsuzuri::audio
