// SPDX-License-Identifier: MIT
#pragma once
// Small writers of the test media: Standard MIDI Files and PCM WAV files.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tsuzuri::audio::testing {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
inline void Put32(Bytes& out, uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}
inline void PutLe16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutLe32(Bytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}
// Byte by byte: g++ 12 at -O2 misreads a range insert into an empty vector
// as an overflow.
inline void Append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) out.push_back(b);
}
inline void PutTag(Bytes& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
inline void PutVarLen(Bytes& out, uint32_t v) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) out.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

// One track event: its delta time in ticks and its bytes (status included,
// unless it leans on running status).
struct Event {
  uint32_t delta;
  Bytes bytes;
};

inline Bytes Track(std::initializer_list<Event> events, bool end_marker = true) {
  Bytes body;
  for (const Event& e : events) {
    PutVarLen(body, e.delta);
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  if (end_marker) Append(body, {0x00, 0xFF, 0x2F, 0x00});
  Bytes track;
  PutTag(track, "MTrk");
  Put32(track, static_cast<uint32_t>(body.size()));
  track.insert(track.end(), body.begin(), body.end());
  return track;
}

inline Bytes Smf(int format, int16_t division, std::initializer_list<Bytes> tracks,
                 int declared_tracks = -1) {
  Bytes out;
  PutTag(out, "MThd");
  Put32(out, 6);
  Put16(out, format);
  Put16(out, declared_tracks < 0 ? static_cast<int>(tracks.size()) : declared_tracks);
  Put16(out, static_cast<uint16_t>(division));
  for (const Bytes& t : tracks) out.insert(out.end(), t.begin(), t.end());
  return out;
}

inline Bytes Tempo(uint32_t us_per_quarter) {
  return {0xFF,
          0x51,
          0x03,
          static_cast<uint8_t>(us_per_quarter >> 16),
          static_cast<uint8_t>(us_per_quarter >> 8),
          static_cast<uint8_t>(us_per_quarter)};
}

// 500 ticks a quarter at 120 bpm: one tick is one millisecond.
inline constexpr int16_t kMsDivision = 500;

// A church organ (it sustains) holding middle C for note_ms.
inline Bytes OrganNote(uint32_t note_ms) {
  return Smf(
      0, kMsDivision,
      {Track(
          {{0, Tempo(500000)}, {0, {0xC0, 19}}, {0, {0x90, 60, 110}}, {note_ms, {0x80, 60, 0}}})});
}

// A mono 16-bit sine of 440 Hz.
inline Bytes ToneWav(int ms, int rate = 44100, int amplitude = 12000) {
  int frames = rate * ms / 1000;
  Bytes out;
  PutTag(out, "RIFF");
  PutLe32(out, 36 + frames * 2);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, 1);  // PCM
  PutLe16(out, 1);  // mono
  PutLe32(out, rate);
  PutLe32(out, rate * 2);
  PutLe16(out, 2);
  PutLe16(out, 16);
  PutTag(out, "data");
  PutLe32(out, frames * 2);
  for (int i = 0; i < frames; ++i) {
    double s = amplitude * std::sin(2 * M_PI * 440.0 * i / rate);
    PutLe16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s))));
  }
  return out;
}

// The header of a WAV file as it claims to be: its fmt chunk, then a data
// chunk claiming data_claim bytes, of which the file holds data_held (silence);
// extra_first is put before the fmt chunk (a LIST chunk, as tools write).
struct WavClaim {
  int format = 1;  // PCM
  int channels = 1;
  uint32_t rate = 8000;
  int bits = 8;
  uint32_t data_claim = 0;
  uint32_t data_held = 0;
  Bytes extra_first = {};
};

inline Bytes ClaimedWav(const WavClaim& claim) {
  Bytes body;
  PutTag(body, "WAVE");
  body.insert(body.end(), claim.extra_first.begin(), claim.extra_first.end());
  PutTag(body, "fmt ");
  PutLe32(body, 16);
  PutLe16(body, claim.format);
  PutLe16(body, claim.channels);
  PutLe32(body, claim.rate);
  int block = std::max(1, claim.channels * claim.bits / 8);
  PutLe32(body, claim.rate * block);
  PutLe16(body, block);
  PutLe16(body, claim.bits);
  PutTag(body, "data");
  PutLe32(body, claim.data_claim);
  body.resize(body.size() + claim.data_held, claim.bits == 8 ? 0x80 : 0);
  Bytes out;
  PutTag(out, "RIFF");
  PutLe32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// A chunk under tag holding size zero bytes.
inline Bytes Chunk(const char* tag, uint32_t size) {
  Bytes out;
  PutTag(out, tag);
  PutLe32(out, size);
  out.resize(out.size() + size + (size & 1), 0);
  return out;
}

// A Standard MIDI File of at least bytes bytes: one track of short notes.
inline Bytes LargeSmf(size_t bytes) {
  Bytes body = {0x00, 0xC0, 0x00};
  while (body.size() + 4 < bytes) Append(body, {0x01, 0x90, 60, 100, 0x01, 0x80, 60, 0});
  Append(body, {0x00, 0xFF, 0x2F, 0x00});
  Bytes out;
  PutTag(out, "MThd");
  Put32(out, 6);
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<uint16_t>(kMsDivision));
  PutTag(out, "MTrk");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace tsuzuri::audio::testing
