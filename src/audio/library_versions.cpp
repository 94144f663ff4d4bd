// SPDX-License-Identifier: MIT
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fluidsynth.h>

#include "audio/audio_system.h"

namespace tsuzuri::audio {

namespace {

// Builds one line naming the SDL_mixer, SDL and FluidSynth versions, each asked of the library
// loaded at run time and not taken from the headers' version macros.
std::string Dotted(const SDL_version& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

}  // namespace

std::string LibraryVersions() {
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  return "SDL_mixer " + Dotted(*Mix_Linked_Version()) + " (SDL " + Dotted(sdl) + "), FluidSynth " +
         fluid_version_str();
}

}  // namespace tsuzuri::audio
