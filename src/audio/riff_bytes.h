// SPDX-License-Identifier: MIT
#pragma once

// The little-endian words and four-letter tags that RIFF files (WAV, RMID,
// SoundFont) are read by; callers check the bounds of a word read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tsuzuri::audio {

// Whether the four bytes at `at` are `tag`; false when they run past the end.
inline bool HasTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void PutLe16(uint8_t* p, size_t value) {
  for (int i = 0; i < 2; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void PutLe32(uint8_t* p, uint64_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace tsuzuri::audio
