// SPDX-License-Identifier: MIT
#pragma once
// A SoundFont's preset data cut down to some programs.

#include <cstdint>
#include <optional>
#include <vector>

#include "audio/midi_timing.h"
#include "audio/sf2_layout.h"

namespace tsuzuri::audio {

// The preset data, as a whole "LIST" "pdta" chunk, of a font that holds the
// presets whose program is in keep (in every bank), the instruments they use
// and every sample header, so sample data stays where it is. Presets and
// instruments keep their order and their records their bytes, but for the
// indices that tie them together. nullopt when the tables do not hang
// together: an index out of range or one going backwards.
std::optional<std::vector<uint8_t>> CutPresetData(const Sf2Layout& layout, const ProgramSet& keep);

}  // namespace tsuzuri::audio
