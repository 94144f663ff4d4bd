// SPDX-License-Identifier: MIT
#pragma once
// The reader's settings and their text, in the INI form Qt's settings write
// (so a file Qt wrote still reads): zoom, the volume of everything, music's
// and sound's each on its own, mute, the auto timings and the skip's scope,
// and the recent stories. Where the text lives is the frontend's.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/auto_timing.h"
#include "reader/skip_policy.h"

namespace tsuzuri::reader {

inline constexpr double kMinSettingsZoom = 1.0;
inline constexpr double kMaxSettingsZoom = 4.0;
inline constexpr size_t kMaxRecentLines = 10;

struct Settings {
  double zoom = 1.0;
  AutoDelay auto_delay;
  int volume = 100;        // percent, of music and sound alike
  int music_volume = 100;  // percent of volume, MIDI music
  int sound_volume = 100;  // percent of volume, WAV sound
  bool muted = false;
  SkipScope skip = SkipScope::kReadOnly;
  // The [recent] section's paths in their numbers' order (1 first), as read;
  // the frontend checks them.
  std::vector<std::string> recent;

  // 0 (mute) to 1, for the audio layer.
  float MusicLevel() const { return Level(music_volume); }
  float SoundLevel() const { return Level(sound_volume); }

 private:
  float Level(int part) const {
    return muted ? 0.0f : static_cast<float>(volume) * static_cast<float>(part) / 10000.0f;
  }
};

// Unknown lines and bad values are passed over; values out of range are
// brought into it; a missing value keeps its default.
Settings ParseSettings(std::string_view text);
std::string SettingsText(const Settings& settings);

}  // namespace tsuzuri::reader
