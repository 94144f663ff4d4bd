// SPDX-License-Identifier: MIT
#pragma once
// Real music and sound devices for the desktop and terminal players.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/platform/host.h"

namespace tsuzuri::audio {

inline constexpr char kDefaultSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The administrator's choice among the installed General MIDI SoundFonts
// (Debian's alternative, update-alternatives --config default-GM.sf2).
inline constexpr char kChosenSoundFont[] = "/usr/share/sounds/sf2/default-GM.sf2";
// Where distributions put a General MIDI SoundFont, looked at in this order.
inline const std::vector<std::string> kSoundFontPlaces = {
    kChosenSoundFont,
    kDefaultSoundFont,
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/soundfonts/default.sf2",
    "/usr/share/soundfonts/FluidR3_GM.sf2",
};
inline constexpr char kSoundFontVariable[] = "TSUZURI_SOUNDFONT";

// What the devices are mixed into (when the audio device accepts it).
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;  // signed 16-bit samples

// True once the player quits (any thread asks it); empty: never.
using GiveUp = std::function<bool()>;

struct Options {
  bool enabled = true;    // --no-audio: silent devices
  std::string soundfont;  // --soundfont; empty: $TSUZURI_SOUNDFONT, then kSoundFontPlaces
  // Set by another thread when the player quits: an opening under way skips
  // what may take long (the look through the story's MIDI files).
  GiveUp give_up = nullptr;
};

// The SoundFont to load: options.soundfont, else $TSUZURI_SOUNDFONT when set
// and not empty, else the first of places that exists, else kDefaultSoundFont
// (whose load then says what is missing).
std::string ChooseSoundFont(const Options& options,
                            const std::vector<std::string>& places = kSoundFontPlaces);

// "SoundFont: PATH", the one ChooseSoundFont picks, or what is wrong with it.
std::string SoundFontLine(const Options& options);

// "SDL_mixer 2.6.2 (SDL 2.26.5), FluidSynth 2.3.1", the libraries in use; or
// what stands in for them.
std::string LibraryVersions();

class AudioSystem {
 public:
  // Never fails: without an audio device the devices are silent (one warning).
  // One system at a time per process: it owns SDL's audio.
  static std::unique_ptr<AudioSystem> Open(const Options& options);
  virtual ~AudioSystem() = default;
  virtual platform::Device& Music() = 0;  // MIDIPlay, "sequencer"
  virtual platform::Device& Sound() = 0;  // WavePlay, "WaveAudio"
  // Why MIDI music is silent, when the SoundFont failed to load; else "".
  virtual std::string SoundFontProblem() const { return ""; }
  // The reader's volumes, MIDI music's and WAV sound's each its own, 0
  // (mute) to 1 (full, the start value); any thread. Silent devices ignore them.
  virtual void SetVolumes(float music, float sound) {
    (void)music;
    (void)sound;
  }
  void SetVolume(float level) { SetVolumes(level, level); }  // music and sound alike
};

}  // namespace tsuzuri::audio
