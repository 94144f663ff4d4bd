// SPDX-License-Identifier: MIT
// Stands in for mixer_system.cpp in a build without the audio layer
// (-DTSUZURI_AUDIO=OFF): the players run, silently.

#include "audio/mixer_system.h"
#include "audio/silent_system.h"
#include "audio/warn.h"

namespace tsuzuri::audio {

std::unique_ptr<AudioSystem> OpenMixer(const Options&) {
  Warn("audio", "built without SDL2_mixer, playing silently");
  return SilentAudio();
}

}  // namespace tsuzuri::audio

namespace tsuzuri::audio {

std::string LibraryVersions() { return "built without SDL_mixer and FluidSynth"; }

}  // namespace tsuzuri::audio
