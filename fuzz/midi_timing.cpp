// SPDX-License-Identifier: MIT
// The MIDI timing reader on fuzzed bytes, as a story's music file reaches it:
// the SMF found inside (whole, or in a RIFF RMID), then its tempo map and
// length. A refusal is an expected end; a crash, a length below zero, or a
// tempo map that runs backwards is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "audio/midi_timing.h"

namespace {

namespace audio = tsuzuri::audio;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// Times only grow with ticks, and the ticks found for a time stay in the piece.
void CheckTempoMap(const audio::MidiTiming& timing) {
  int32_t length = timing.LengthMs();
  if (length < 0) Finding("negative length");
  double before = -1;
  for (int64_t tick : {int64_t{0}, timing.EndTick() / 2, timing.EndTick()}) {
    double ms = timing.MsAt(tick);
    if (std::isnan(ms) || ms < before) Finding("time runs backwards");
    before = ms;
  }
  for (double ms : {0.0, length / 2.0, static_cast<double>(length)}) {
    if (timing.TickAt(ms) < 0) Finding("negative tick");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  if (!audio::LooksLikeMidi(bytes)) return 0;
  std::string why;
  std::optional<audio::MidiTiming> timing = audio::ReadMidiTiming(audio::SmfPart(bytes), &why);
  if (!timing) {
    if (why.empty()) Finding("refused without a reason");
    return 0;
  }
  CheckTempoMap(*timing);
  (void)timing->Programs().count();
  return 0;
}
