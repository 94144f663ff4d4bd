#pragma once
// Finds and loads the audio module (SDL, its mixer and FluidSynth behind one
// shared object), so the player starts without those libraries.

#include <string>

namespace tsuzuri::desktop {

// <prefix>/lib/tsuzuri/<module> for a player in <prefix>/bin, so an installed
// tree can be moved; else the module beside the executable, as in a build tree.
std::string AudioModulePath();

// The loaded module, or nullptr with the loader's reason in why.
void* LoadAudioModule(std::string* why);

// "SDL_mixer ..., FluidSynth ...\nSoundFont: PATH" from the module, or the
// reason there is no audio.
std::string AudioAbout(const std::string& soundfont);

}  // namespace tsuzuri::desktop
