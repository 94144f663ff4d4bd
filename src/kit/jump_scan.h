// SPDX-License-Identifier: MIT
#pragma once
// The jumps written into a record's text, found the way the runner reads
// commands: a backslash and the letter after it, with picture, music and
// sound names and calculations passed over whole. Conditional branches and
// choice bodies are script text too, so their jumps are found as well.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tsuzuri::kit {

struct JumpDigits {
  uint32_t offset = 0;  // byte offset of the first digit, right after "\#"
  uint32_t size = 0;    // bytes of ASCII digits; 0 for a jump without digits
  int target = 0;       // their value, capped at 99999 so it never overflows
  int column = 0;       // 1-based character position of the first digit
};

// Every "\#" of the CP932 text, in order.
std::vector<JumpDigits> FindJumps(std::string_view bytes);

}  // namespace tsuzuri::kit
