// SPDX-License-Identifier: MIT
#pragma once
// Reading the timing of a Standard MIDI File: its tempo map and its length,
// without playing it. Damaged files are refused here, before the synthesizer
// ever sees them.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tsuzuri::audio {

// MIDI program numbers, 0-127.
using ProgramSet = std::bitset<128>;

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
  // The programs its program changes select, on any channel. Every program
  // where the synthesizer might read a track otherwise than this reader: a
  // system message or a data byte with its top bit set in a track, a last
  // track that runs past the end of the file.
  const ProgramSet& Programs() const { return programs_; }

 private:
  friend std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t>, std::string*);
  int ticks_per_quarter_ = 0;  // 0 for SMPTE timing
  double ms_per_tick_ = 0;     // SMPTE timing only
  std::vector<TempoPoint> tempo_;
  int64_t end_tick_ = 0;
  ProgramSet programs_;
};

// True when bytes begin like a MIDI file (an SMF, or one wrapped in RIFF RMID).
bool LooksLikeMidi(std::span<const uint8_t> bytes);

// The Standard MIDI File inside bytes: all of it, or the data chunk of RIFF
// RMID. Empty when there is none.
std::span<const uint8_t> SmfPart(std::span<const uint8_t> bytes);

// Parses an SMF; on a damaged file gives nullopt and puts the reason in *why.
std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t> smf, std::string* why);

}  // namespace tsuzuri::audio
