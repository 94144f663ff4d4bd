// SPDX-License-Identifier: MIT
#pragma once
// The audio system through its module: SDL, its mixer and FluidSynth load
// only when a program opens audio or is asked their versions.

#include <atomic>
#include <string>

namespace tsuzuri::audio {
class AudioSystem;
}

namespace tsuzuri::modules {

inline constexpr char kAudioModule[] = "libtsuzuri_audio_module.so";

// The opened system (owned by the caller), or nullptr with the reason in why.
// Setting *give_up meanwhile (it may be null) makes the opening stop short.
audio::AudioSystem* OpenAudio(const std::string& soundfont, std::string* why,
                              const std::atomic<bool>* give_up = nullptr);

// "SDL_mixer ..., FluidSynth ...\nSoundFont: PATH" from the module, or the
// reason there is no audio.
std::string AudioAbout(const std::string& soundfont);

}  // namespace tsuzuri::modules
