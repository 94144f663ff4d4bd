// SPDX-License-Identifier: MIT
// The audio system as a module the players load at run time, so that SDL,
// its mixer and FluidSynth are neither loaded nor started by a program that
// plays silently, and load beside the first page for one that does not.

#include <atomic>
#include <string>

#include "audio/audio_system.h"

#define TSUZURI_EXPORT extern "C" __attribute__((visibility("default")))

// give_up (may be null) is set by the player when it quits while this runs.
TSUZURI_EXPORT tsuzuri::audio::AudioSystem* TsuzuriOpenAudio(const char* soundfont,
                                                             const std::atomic<bool>* give_up) {
  tsuzuri::audio::Options options;
  options.soundfont = soundfont ? soundfont : "";
  options.give_up = give_up;
  return tsuzuri::audio::AudioSystem::Open(options).release();
}

// The libraries' versions and the SoundFont that would be loaded, for --version.
TSUZURI_EXPORT const char* TsuzuriAudioAbout(const char* soundfont) {
  static std::string text;
  tsuzuri::audio::Options options;
  options.soundfont = soundfont ? soundfont : "";
  text = tsuzuri::audio::LibraryVersions() + "\n" + tsuzuri::audio::SoundFontLine(options);
  return text.c_str();
}
