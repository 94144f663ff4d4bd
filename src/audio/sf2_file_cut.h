// SPDX-License-Identifier: MIT
#pragma once
// A SoundFont cut to some programs as a file of its own, for a site to carry:
// the preset data cut as the player cuts it in memory, and the sample data cut
// to the samples the kept instruments play.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/midi_timing.h"

namespace tsuzuri::audio {

// The whole cut file, holding the presets of keep's programs and of program 0
// (which the synth falls back to) in every bank: INFO as it was, each kept sample's points with the
// 46 points either side of it (zeros past the data's end), and the preset data with the sample
// headers moved to match. nullopt when the file cannot be cut (its preset
// data does not hang together, a sample lies outside the sample data, or it
// holds 24-bit or ROM samples): it is then carried whole.
std::optional<std::vector<uint8_t>> CutSoundFontFile(const std::string& path,
                                                     const ProgramSet& keep);

}  // namespace tsuzuri::audio
