// SPDX-License-Identifier: MIT
#pragma once
// Devices that take every command and play nothing: --no-audio, and the
// fallback when there is no audio device.

#include <memory>

#include "audio/audio_system.h"

namespace tsuzuri::audio {

std::unique_ptr<AudioSystem> SilentAudio();

}  // namespace tsuzuri::audio
