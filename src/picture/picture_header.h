// SPDX-License-Identifier: MIT
#pragma once
// A picture's size as its header states it, read before anything is decoded,
// so every player refuses a picture too large to decode in the same words.

#include <cstdint>
#include <optional>
#include <vector>

namespace tsuzuri::picture {

// Width and height in pixels.
struct PictureSize {
  int64_t width = 0;
  int64_t height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size in the header of a PNG, a GIF (its logical screen, which the
// decoders allocate), a BMP or a JPEG (its first frame); nullopt when the
// bytes hold no such header or it is cut short. A BMP stored top-down
// (negative height) gives its height positive.
std::optional<PictureSize> HeaderSize(const std::vector<uint8_t>& bytes);

}  // namespace tsuzuri::picture
