// SPDX-License-Identifier: MIT
#pragma once
// CP932 one character at a time, as the player decodes a record: a byte or
// byte pair that decodes to a character, or a byte that does not (shown as
// U+30FB). It reads the store's own tables, so the kit and the player agree
// byte for byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::kit {

struct Cp932Char {
  uint32_t offset = 0;     // byte offset in the record's text
  uint8_t size = 1;        // 1 or 2 bytes
  char16_t ch = 0;         // as the player decodes it (U+30FB when undecodable)
  bool decodable = false;  // false: a byte the player shows as U+30FB
  bool exact = false;      // encoding ch gives these same bytes back
};

// Splits the bytes into characters exactly as the player's decoder does.
std::vector<Cp932Char> SplitCp932(std::string_view bytes);

// The bytes a character is stored as, when CP932 holds it and reading them
// back gives the same character; empty otherwise.
std::string EncodeCp932Char(char32_t ch);

}  // namespace tsuzuri::kit
