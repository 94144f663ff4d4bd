// SPDX-License-Identifier: MIT
#pragma once
// The devices on SDL2_mixer, with MIDI through FluidSynth.

#include <cstdint>
#include <memory>

#include "audio/audio_system.h"

namespace tsuzuri::audio {

// Silent devices (after one warning) when there is no audio output.
std::unique_ptr<AudioSystem> OpenMixer(const Options& options);

// Mixes run by SDL's audio thread since the process started. None run while
// nothing sounds: the output is paused then.
int64_t MixerCalls();

}  // namespace tsuzuri::audio
