// SPDX-License-Identifier: MIT
#pragma once
// The music and sound channels: one device each, and the name last given.

#include <cstdint>

#include "core/globals.h"
#include "core/platform/host.h"
#include "core/text.h"

namespace tsuzuri::media {

// The last name of a channel that has not been used yet.
inline constexpr char16_t kUnusedChannel[] = u"NOT THIS USE!!";

inline constexpr int16_t kModePlay = 0;
inline constexpr int16_t kModePause = 1;
inline constexpr int16_t kModeResume = 2;

// One channel command on device. Only a play reads anything back (the media
// length); every mode, unknown ones included, stores name in last_name.
void PlayChannel(platform::Device& device, Text& last_name, TextView cg_path, TextView name,
                 int16_t mode);

// The music channel: MIDIPlay and CurMidi; the file it opens and whether it
// plays are kept in globals.music_file and globals.music_playing.
void PlayMidi(platform::Host& host, Globals& globals, TextView name, int16_t mode);
// The sound channel: WavePlay and CurWave.
void PlayWave(platform::Host& host, Globals& globals, TextView name, int16_t mode);

}  // namespace tsuzuri::media
