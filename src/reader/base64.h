// SPDX-License-Identifier: MIT
#pragma once
// Bytes as base64 text (RFC 4648, with padding), for binary data kept in a
// JSON save: a slot's thumbnail.

#include <optional>
#include <string>
#include <string_view>

namespace tsuzuri::reader {

std::string ToBase64(std::string_view bytes);

// Nothing when text is not whole base64 (a stray character, a bad length or padding).
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace tsuzuri::reader
