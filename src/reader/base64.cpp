// SPDX-License-Identifier: MIT
#include "reader/base64.h"

#include <array>
#include <cstdint>

namespace tsuzuri::reader {

namespace {

// Turns bytes into base64 text and back. Both directions use this one alphabet: encoding indexes
// it by a 6-bit value, and decoding uses the inverse table built from it at compile time. Three
// bytes and four characters meet in a 24-bit number, the first byte highest.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's value, or -1 for a character that is no digit.
constexpr std::array<int8_t, 256> Values() {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i)
    values[static_cast<unsigned char>(kDigits[i])] = static_cast<int8_t>(i);
  return values;
}

constexpr std::array<int8_t, 256> kValues = Values();

}  // namespace

std::string ToBase64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t held = std::min<size_t>(3, bytes.size() - at);
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i)
      group = (group << 8) | (i < held ? static_cast<unsigned char>(bytes[at + i]) : 0u);
    // A group holding n bytes gives n + 1 digits, then '='. "M" alone is 0x4D0000, whose digits 19
    // and 16 make "TQ==".
    for (size_t i = 0; i < 4; ++i)
      text.push_back(i <= held ? kDigits[(group >> (18 - 6 * i)) & 63] : '=');
  }
  return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    size_t pad = 0;
    uint32_t group = 0;
    for (size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      // Padding counts only in the last two places of the last group. Anywhere else '=' falls
      // through to the table, where it is -1 and is refused.
      if (c == '=' && last && i >= 2) {
        ++pad;
        group <<= 6;
        continue;
      }
      const int8_t value = kValues[static_cast<unsigned char>(c)];
      // The pad test refuses a digit that follows padding, as in "TQ=Q".
      if (value < 0 || pad > 0) return std::nullopt;
      group = (group << 6) | static_cast<uint32_t>(value);
    }
    for (size_t i = 0; i < 3 - pad; ++i)
      bytes.push_back(static_cast<char>((group >> (16 - 8 * i)) & 0xFF));
  }
  return bytes;
}

}  // namespace tsuzuri::reader
