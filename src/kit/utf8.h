// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 by code point, for the source format's columns and escapes.

#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::kit {

// false, with bad_index the index of the offending character, on invalid input.
bool DecodeUtf8(std::string_view bytes, std::vector<char32_t>& out, size_t& bad_index);
std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace tsuzuri::kit
