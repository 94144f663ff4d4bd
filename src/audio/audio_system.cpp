// SPDX-License-Identifier: MIT
#include "audio/audio_system.h"

#include <cstdlib>
#include <filesystem>

#include "audio/mixer_system.h"
#include "audio/silent_system.h"

namespace tsuzuri::audio {

// Picks a SoundFont path, words that pick for the user, and opens either silent devices or the
// mixer. A path from the options or the environment is taken unchecked, so when it is wrong
// SoundFontLine reports it as missing instead of quietly naming an installed font.
std::string ChooseSoundFont(const Options& options, const std::vector<std::string>& places) {
  if (!options.soundfont.empty()) return options.soundfont;
  const char* from_env = std::getenv(kSoundFontVariable);
  if (from_env && *from_env) return from_env;
  for (const std::string& place : places) {
    std::error_code error;
    // The error_code form makes a failed lookup count as false, so the search goes on instead of
    // throwing.
    if (std::filesystem::is_regular_file(place, error)) return place;
  }
  return kDefaultSoundFont;
}

std::string SoundFontLine(const Options& options) {
  const std::string path = ChooseSoundFont(options);
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return "SoundFont: " + path;
  return "SoundFont: none found (" + path + " is missing; MIDI music is silent)";
}

std::unique_ptr<AudioSystem> AudioSystem::Open(const Options& options) {
  if (!options.enabled) return SilentAudio();
  return OpenMixer(options);
}

}  // namespace tsuzuri::audio
