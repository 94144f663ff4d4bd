#pragma once
// The devices on SDL2_mixer, with MIDI through FluidSynth.

#include <memory>

#include "audio/audio_system.h"

namespace tsuzuri::audio {

// Silent devices (after one warning) when there is no audio output.
std::unique_ptr<AudioSystem> OpenMixer(const Options& options);

}  // namespace tsuzuri::audio
