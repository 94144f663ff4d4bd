// SPDX-License-Identifier: MIT
#pragma once
// Reading the timing of a Standard MIDI File: its tempo map and its length,
// without playing it. Damaged files are refused here, before the synthesizer
// ever sees them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tsuzuri::audio {

struct TempoPoint {
  int64_t tick = 0;
  int64_t us_per_quarter = 500000;
  double ms = 0;  // time at tick
};

class MidiTiming {
 public:
  // Milliseconds from the start to tick, by the tempo map.
  double MsAt(int64_t tick) const;
  // The tick reached after ms milliseconds (the inverse of MsAt).
  int64_t TickAt(double ms) const;
  // The whole piece: to the last event of the longest track, in ms.
  int32_t LengthMs() const;
  int64_t EndTick() const { return end_tick_; }

 private:
  friend std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t>, std::string*);
  int ticks_per_quarter_ = 0;  // 0 for SMPTE timing
  double ms_per_tick_ = 0;     // SMPTE timing only
  std::vector<TempoPoint> tempo_;
  int64_t end_tick_ = 0;
};

// True when bytes begin like a MIDI file (an SMF, or one wrapped in RIFF RMID).
bool LooksLikeMidi(std::span<const uint8_t> bytes);

// The Standard MIDI File inside bytes: all of it, or the data chunk of RIFF
// RMID. Empty when there is none.
std::span<const uint8_t> SmfPart(std::span<const uint8_t> bytes);

// Parses an SMF; on a damaged file gives nullopt and puts the reason in *why.
std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t> smf, std::string* why);

}  // namespace tsuzuri::audio
