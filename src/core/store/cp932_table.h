// SPDX-License-Identifier: MIT
#pragma once
// The CP932 code page as tables, generated from glibc's "CP932" converter by
// tools/gen_cp932_table.cpp, so decoding needs no iconv on any platform.

#include <cstddef>
#include <cstdint>

namespace tsuzuri::store::cp932 {

// No character: a byte or pair that does not decode, a character with no code.
inline constexpr char16_t kNone = 0xFFFF;

// The character of a byte read alone.
extern const char16_t kSingle[256];
// For a lead byte, its row of kPairs (indexed by the trail byte); -1 otherwise.
extern const int8_t kLeadRow[256];
extern const char16_t kPairs[][256];

// The codes a character encodes to where that is not the first code, in byte
// order, that decodes to it (the duplicated codes, the look-alikes, the
// characters that decode to nothing). A code under 0x100 is one byte.
struct EncodeException {
  char16_t ch;
  uint16_t code;
};
extern const EncodeException kEncodeExceptions[];
extern const size_t kEncodeExceptionCount;

}  // namespace tsuzuri::store::cp932
