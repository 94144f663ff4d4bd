// SPDX-License-Identifier: MIT
#pragma once
// CP932 (the Japanese Windows code page), exactly as glibc's converter maps it.

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace tsuzuri::store {

// A byte that does not decode becomes U+30FB and decoding goes on with the
// next byte, as Windows does.
inline constexpr char16_t kUndecodable = u'\u30FB';

Text DecodeCp932(std::string_view bytes);

struct EncodeResult {
  // Each character that cannot be encoded stands as "?", as on Windows.
  std::string bytes;
  // 0-based index of the first character CP932 cannot encode, if any. The yen
  // sign and the overline count as such: CP932 would store them as the
  // backslash and the tilde.
  std::optional<size_t> bad_char;
};
EncodeResult EncodeCp932(TextView text);

}  // namespace tsuzuri::store
