// SPDX-License-Identifier: MIT
#include "audio/midi_timing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "audio/riff_bytes.h"

namespace tsuzuri::audio {

namespace {

// Turns the bytes of a MIDI file into a MidiTiming. ReadMidiTiming checks the header and time
// division, then walks the track chunks, merging their tempo points, programs and latest end tick
// into one TrackResult. The merged tempo points are sorted and given their times last, because
// MsAt and TickAt binary-search them. ReadMidiTiming expects a bare SMF; SmfPart finds it inside a
// RIFF wrapper.
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kSetTempo = 0x51;
constexpr uint8_t kEndOfTrack = 0x2F;

uint32_t Be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// A cursor over one track's bytes; every read fails rather than run past the end.
class TrackReader {
 public:
  explicit TrackReader(std::span<const uint8_t> data) : data_(data) {}
  bool AtEnd() const { return pos_ >= data_.size(); }
  bool Byte(uint8_t* out) {
    if (AtEnd()) return false;
    *out = data_[pos_++];
    return true;
  }
  bool Skip(uint64_t count) {
    // Compares with what is left instead of adding to pos_, so a huge count cannot overflow; pos_
    // never passes the size, so the subtraction cannot wrap.
    if (count > data_.size() - pos_) return false;
    pos_ += count;
    return true;
  }
  // A variable-length quantity: at most four bytes.
  bool Number(uint32_t* out) {
    // Seven bits come from each byte, high group first, and a clear top bit ends the number: 0x81
    // 0x48 gives (1 << 7) | 72 = 200.
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!Byte(&b)) return false;
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) {
        *out = value;
        return true;
      }
    }
    return false;
  }
  const uint8_t* Here() const { return data_.data() + pos_; }

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

int DataBytes(uint8_t status) {
  uint8_t kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Holds one track's findings in ReadTrack and the merged findings of the tracks in ReadTracks.
struct TrackResult {
  int64_t end_tick = 0;
  std::vector<TempoPoint> tempo;
  ProgramSet programs;
};

constexpr uint8_t kProgramChange = 0xC0;

bool ReadMeta(TrackReader& track, int64_t tick, TrackResult* result, bool* ended) {
  uint8_t type;
  uint32_t length;
  if (!track.Byte(&type) || !track.Number(&length)) return false;
  // Taken before Skip moves the cursor; once Skip succeeds, all length bytes from here are in
  // range.
  const uint8_t* data = track.Here();
  if (!track.Skip(length)) return false;
  if (type == kSetTempo && length == 3) {
    int64_t us = (int64_t{data[0]} << 16) | (int64_t{data[1]} << 8) | data[2];
    // A zero tempo is dropped because TickAt divides by it. Bytes 07 A1 20 give 500000
    // microseconds; the time stays 0 until TimeTempo fills it in.
    if (us > 0) result->tempo.push_back({tick, us, 0});
  }
  *ended = type == kEndOfTrack;
  return true;
}

// One event after its delta time; status is the running status.
bool ReadEvent(TrackReader& track, int64_t tick, uint8_t* status, TrackResult* result,
               bool* ended) {
  uint8_t first;
  if (!track.Byte(&first)) return false;
  if (first == kMeta) return ReadMeta(track, tick, result, ended);
  if (first == 0xF0 || first == 0xF7) {
    uint32_t length;
    return track.Number(&length) && track.Skip(length);
  }
  int data_left = 0;
  if (first & 0x80) {
    *status = first;
    data_left = DataBytes(first);
  } else {
    if (!(*status & 0x80)) return false;  // data byte with no running status
    // Under running status, first is already a data byte, so one fewer remains to be read.
    data_left = DataBytes(*status) - 1;
  }
  if (*status >= 0xF0) result->programs.set();
  if ((*status & 0xF0) != kProgramChange) return track.Skip(data_left);
  // After C0 05 one byte is left and 05 is read below; with running status first is itself the
  // program and nothing is left.
  uint8_t program = first;
  if (data_left == 1 && !track.Byte(&program)) return false;
  if (program & 0x80) {
    // std::bitset::set throws for a position past 127, so such a value selects every program
    // instead.
    result->programs.set();
  } else {
    result->programs.set(program);
  }
  return true;
}

bool ReadTrack(std::span<const uint8_t> data, TrackResult* result, std::string* why) {
  TrackReader track(data);
  int64_t tick = 0;
  uint8_t status = 0;
  bool ended = false;
  // A track may end with its chunk, without an end-of-track event; bytes after that event are
  // ignored.
  while (!track.AtEnd() && !ended) {
    uint32_t delta;
    if (!track.Number(&delta) || !ReadEvent(track, tick + delta, &status, result, &ended)) {
      *why = "damaged MIDI track";
      return false;
    }
    tick += delta;
  }
  result->end_tick = tick;
  return true;
}

}  // namespace

double MidiTiming::MsAt(int64_t tick) const {
  if (ticks_per_quarter_ == 0 || tempo_.empty()) return static_cast<double>(tick) * ms_per_tick_;
  // Finds the last point at or before tick, so tick must not be negative. With 96 ticks per
  // quarter, 500000 at tick 0 and 250000 at tick 192, tick 288 gives 1000 + 96 * 250000 / 1000 /
  // 96 = 1250 ms.
  auto after = std::upper_bound(tempo_.begin(), tempo_.end(), tick,
                                [](int64_t t, const TempoPoint& p) { return t < p.tick; });
  const TempoPoint& at = *std::prev(after);
  return at.ms + static_cast<double>(tick - at.tick) * static_cast<double>(at.us_per_quarter) /
                     1000.0 / ticks_per_quarter_;
}

int64_t MidiTiming::TickAt(double ms) const {
  if (ticks_per_quarter_ == 0 || tempo_.empty()) {
    // A default-constructed MidiTiming has no tick length; it gives tick 0 rather than a division
    // by zero.
    return ms_per_tick_ > 0 ? std::llround(ms / ms_per_tick_) : 0;
  }
  auto after = std::upper_bound(tempo_.begin(), tempo_.end(), ms,
                                [](double m, const TempoPoint& p) { return m < p.ms; });
  const TempoPoint& at = *std::prev(after);
  double ticks =
      (ms - at.ms) * 1000.0 * ticks_per_quarter_ / static_cast<double>(at.us_per_quarter);
  return at.tick + std::llround(ticks);
}

int32_t MidiTiming::LengthMs() const {
  double ms = std::ceil(MsAt(end_tick_));
  // Clamped before the cast, since converting a double beyond int32_t's range is undefined.
  return static_cast<int32_t>(std::min<double>(ms, std::numeric_limits<int32_t>::max()));
}

bool LooksLikeMidi(std::span<const uint8_t> bytes) {
  return HasTag(bytes, 0, "MThd") || (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "RMID"));
}

std::span<const uint8_t> SmfPart(std::span<const uint8_t> bytes) {
  if (HasTag(bytes, 0, "MThd")) return bytes;
  if (!LooksLikeMidi(bytes)) return {};
  // Skips the RIFF tag, its size and the form type to reach the first chunk.
  size_t at = 12;
  while (bytes.size() >= at + 8) {
    uint64_t size = Le32(bytes.data() + at + 4);
    if (HasTag(bytes, at, "data")) {
      // A data chunk that claims more than the file holds is cut to the bytes present.
      return bytes.subspan(at + 8, std::min<uint64_t>(size, bytes.size() - at - 8));
    }
    // RIFF chunks are padded to an even length that size leaves out: a size of 5 advances 14
    // bytes.
    at += 8 + size + (size & 1);
  }
  return {};
}

namespace {

// The header's track count and time division; false, with why, when they
// cannot time anything.
bool ReadHeader(std::span<const uint8_t> smf, int* tracks, int16_t* division, std::string* why) {
  if (!HasTag(smf, 0, "MThd") || smf.size() < 14 || Be32(smf.data() + 4) < 6) {
    *why = "not a Standard MIDI File";
    return false;
  }
  *tracks = Be16(smf.data() + 10);
  *division = static_cast<int16_t>(Be16(smf.data() + 12));
  if (*tracks == 0 || *division == 0) {
    *why = *tracks == 0 ? "MIDI file without tracks" : "MIDI file without a time division";
    return false;
  }
  return true;
}

// A positive division counts ticks per quarter note; a negative one SMPTE
// frames per second (high byte) and ticks per frame.
bool ReadDivision(int16_t division, int* ticks_per_quarter, double* ms_per_tick, std::string* why) {
  if (division > 0) {
    *ticks_per_quarter = division;
    return true;
  }
  // The shift keeps the sign: 0xE728 gives 25 frames and 40 ticks per frame, so 1 ms per tick.
  int frames = -(division >> 8);
  int per_frame = division & 0xFF;
  if (frames <= 0 || per_frame == 0) {
    *why = "MIDI file with a bad SMPTE division";
    return false;
  }
  *ms_per_tick = 1000.0 / (frames * per_frame);
  return true;
}

// Reads up to tracks track chunks from at, passing over other chunks, into
// all; the number read, or -1 with why on a damaged track.
int ReadTracks(std::span<const uint8_t> smf, size_t at, int tracks, TrackResult* all,
               std::string* why) {
  int found = 0;
  while (found < tracks && smf.size() >= at + 8) {
    uint64_t size = Be32(smf.data() + at + 4);
    if (size > smf.size() - at - 8) {
      // Its events may still end before the file does: a synthesizer that
      // plays them must find every program they select.
      if (HasTag(smf, at, "MTrk")) all->programs.set();
      break;
    }
    if (HasTag(smf, at, "MTrk")) {
      TrackResult track;
      if (!ReadTrack(smf.subspan(at + 8, size), &track, why)) return -1;
      // Tracks share one timeline, so the longest sets the end; their lengths are not added.
      all->end_tick = std::max(all->end_tick, track.end_tick);
      all->tempo.insert(all->tempo.end(), track.tempo.begin(), track.tempo.end());
      all->programs |= track.programs;
      ++found;
    }
    // Unlike the RIFF walk in SmfPart, no pad byte is skipped here.
    at += 8 + size;
  }
  return found;
}

// Orders the tempo points by tick and, for ticks per quarter note, gives
// each the time it starts at.
void TimeTempo(std::vector<TempoPoint>& tempo, int16_t division) {
  // Must be stable: the default point comes first in the list, so a tempo the file sets at tick 0
  // stays after it and wins the searches.
  std::stable_sort(tempo.begin(), tempo.end(),
                   [](const TempoPoint& a, const TempoPoint& b) { return a.tick < b.tick; });
  // Starts at 1 because the first point is at tick 0 and 0 ms; each later time builds on the one
  // before. SMPTE files skip the loop, as their ticks have a fixed length.
  for (size_t i = 1; division > 0 && i < tempo.size(); ++i) {
    const TempoPoint& prev = tempo[i - 1];
    tempo[i].ms = prev.ms + static_cast<double>(tempo[i].tick - prev.tick) *
                                static_cast<double>(prev.us_per_quarter) / 1000.0 / division;
  }
}

}  // namespace

std::optional<MidiTiming> ReadMidiTiming(std::span<const uint8_t> smf, std::string* why) {
  int tracks = 0;
  int16_t division = 0;
  if (!ReadHeader(smf, &tracks, &division, why)) return std::nullopt;
  MidiTiming timing;
  if (!ReadDivision(division, &timing.ticks_per_quarter_, &timing.ms_per_tick_, why)) {
    return std::nullopt;
  }
  TrackResult all;
  // The default of 500000 microseconds per quarter holds until the file sets a tempo, and
  // guarantees a point at tick 0 for MsAt and TickAt to step back to.
  all.tempo = {TempoPoint{0, 500000, 0}};
  // Starts after the header's declared length, so a header longer than 6 bytes is passed over.
  int found = ReadTracks(smf, 8 + Be32(smf.data() + 4), tracks, &all, why);
  if (found < 0) return std::nullopt;
  // A header that promises more tracks than follow is common; none at all is not.
  if (found == 0) {
    *why = "MIDI file cut short";
    return std::nullopt;
  }
  TimeTempo(all.tempo, division);
  timing.end_tick_ = all.end_tick;
  timing.tempo_ = std::move(all.tempo);
  timing.programs_ = all.programs;
  return timing;
}

}  // namespace tsuzuri::audio
