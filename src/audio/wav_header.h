// SPDX-License-Identifier: MIT
#pragma once
// What a WAV file's header says about its samples, read before any is decoded,
// so that a sound can be judged by the memory it would take.

#include <cstdint>
#include <optional>
#include <span>

namespace tsuzuri::audio {

struct WavHeader {
  int format = 0;  // 1 PCM, 3 float, 2 and 0x11 ADPCM, 0xFFFE extensible...
  int channels = 0;
  int64_t rate = 0;         // frames a second, as the header claims
  int bits = 0;             // per sample; 4 for ADPCM
  uint64_t data_bytes = 0;  // of the data chunk, as far as the file holds it
};

// True when bytes begin like a RIFF WAVE file.
bool LooksLikeWav(std::span<const uint8_t> bytes);

// The fmt chunk and the size of the data chunk, from head (the file's first
// bytes) of a file of file_size bytes; nullopt when head holds no fmt chunk
// followed by the start of a data chunk. *past_head (when given) tells
// whether the chunks went on past head, in a file longer than it.
std::optional<WavHeader> ReadWavHeader(std::span<const uint8_t> head, uint64_t file_size,
                                       bool* past_head = nullptr);

// Bytes the samples take decoded into out_rate frames a second of
// out_channels 16-bit samples, rounded up; an upper bound for ADPCM.
uint64_t DecodedBytes(const WavHeader& header, int out_rate, int out_channels);

}  // namespace tsuzuri::audio
