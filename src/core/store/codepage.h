// SPDX-License-Identifier: MIT
#pragma once
// CP932 (the Japanese Windows code page), exactly as glibc's converter maps it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tsuzuri::store {

// A byte that does not decode becomes U+30FB and decoding goes on with the
// next byte, as Windows does.
inline constexpr char16_t kUndecodable = u'\u30FB';

Text DecodeCp932(std::string_view bytes);

// One character as DecodeCp932 reads it at a byte offset: a byte pair that
// decodes, else that one byte (a bad byte, or a lead byte without its trail,
// stands as kUndecodable and is not decodable).
struct Cp932Read {
  char16_t ch = kUndecodable;
  uint16_t code = 0;  // the byte, or lead byte << 8 | trail byte
  uint8_t size = 1;   // 1 or 2 bytes
  bool decodable = false;
};
Cp932Read ReadCp932Char(std::string_view bytes, size_t at);

// The character DecodeCp932 reads from one byte (a code under 0x100) or one
// byte pair (lead byte << 8 | trail byte); nothing when they are not one.
std::optional<char16_t> Cp932Char(uint16_t code);

struct EncodeResult {
  // Each character that cannot be encoded stands as "?", as on Windows.
  std::string bytes;
  // 0-based index of the first character CP932 cannot encode, if any. The yen
  // sign and the overline count as such: CP932 would store them as the
  // backslash and the tilde.
  std::optional<size_t> bad_char;
};
EncodeResult EncodeCp932(TextView text);

// The code EncodeCp932 stores one character as (under 0x100: one byte; else
// lead byte << 8 | trail byte), or nothing when it stands as "?".
std::optional<uint16_t> Cp932Code(char16_t ch);

}  // namespace tsuzuri::store
