// SPDX-License-Identifier: MIT
#include "audio/wav_header.h"

#include <algorithm>
#include <cstring>

#include "audio/riff_bytes.h"

namespace tsuzuri::audio {

namespace {

constexpr size_t kChunkHead = 8;
constexpr size_t kFmtBytes = 16;

WavHeader FmtOf(const uint8_t* p) {
  WavHeader header;
  header.format = Le16(p);
  header.channels = Le16(p + 2);
  header.rate = Le32(p + 4);
  header.bits = Le16(p + 14);
  return header;
}

}  // namespace

bool LooksLikeWav(std::span<const uint8_t> bytes) {
  return HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE");
}

std::optional<WavHeader> ReadWavHeader(std::span<const uint8_t> head, uint64_t file_size,
                                       bool* past_head) {
  if (past_head) *past_head = false;
  if (!LooksLikeWav(head)) return std::nullopt;
  std::optional<WavHeader> header;
  uint64_t at = 12;
  while (at + kChunkHead <= head.size()) {
    uint64_t size = Le32(head.data() + at + 4);
    uint64_t body = at + kChunkHead;
    if (HasTag(head, at, "fmt ") && size >= kFmtBytes && body + kFmtBytes <= head.size()) {
      header = FmtOf(head.data() + body);
    } else if (HasTag(head, at, "data") && header) {
      // A data chunk may claim more than the file holds (a stream's header).
      header->data_bytes = std::min(size, file_size > body ? file_size - body : 0);
      return header;
    }
    at = body + size + (size & 1);
  }
  if (past_head) *past_head = at + kChunkHead > head.size() && file_size > head.size();
  return std::nullopt;
}

uint64_t DecodedBytes(const WavHeader& header, int out_rate, int out_channels) {
  // A sample of fewer than 8 bits (ADPCM's 4) counts as what it is; 0 as 1.
  uint64_t bits_per_frame = uint64_t(std::max(header.bits, 1)) * std::max(header.channels, 1);
  uint64_t frames = (header.data_bytes * 8 + bits_per_frame - 1) / bits_per_frame;
  uint64_t rate = std::max<int64_t>(header.rate, 1);
  // frames * out_rate stays far below 2^64: frames < 2^35, out_rate < 2^20.
  uint64_t out_frames = (frames * uint64_t(out_rate) + rate - 1) / rate;
  return out_frames * uint64_t(out_channels) * 2;
}

}  // namespace tsuzuri::audio
