// SPDX-License-Identifier: MIT
#include "picture/picture_header.h"

#include <cstddef>
#include <cstdlib>

namespace tsuzuri::picture {

namespace {

// Bounds-checked reads of little- and big-endian fields.
class Bytes {
 public:
  explicit Bytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(size_t at, size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  uint8_t At(size_t at) const { return bytes_[at]; }
  uint32_t Le(size_t at, size_t n) const {
    uint32_t value = 0;
    for (size_t i = n; i-- > 0;) value = value << 8 | bytes_[at + i];
    return value;
  }
  uint32_t Be(size_t at, size_t n) const {
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i) value = value << 8 | bytes_[at + i];
    return value;
  }
  bool Equals(size_t at, const char* text, size_t n) const {
    if (!Has(at, n)) return false;
    for (size_t i = 0; i < n; ++i) {
      if (bytes_[at + i] != static_cast<uint8_t>(text[i])) return false;
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

// The first chunk after the signature is IHDR: width, then height, 32 bits each.
std::optional<PictureSize> PngSize(const Bytes& b) {
  if (!b.Equals(12, "IHDR", 4) || !b.Has(16, 8)) return std::nullopt;
  return PictureSize{b.Be(16, 4), b.Be(20, 4)};
}

// The logical screen descriptor follows the six-byte signature.
std::optional<PictureSize> GifSize(const Bytes& b) {
  if (!b.Has(6, 4)) return std::nullopt;
  return PictureSize{b.Le(6, 2), b.Le(8, 2)};
}

// After the 14-byte file header: the old OS/2 core header (12 bytes, 16-bit
// sizes) or any of the Windows ones (signed 32-bit sizes).
std::optional<PictureSize> BmpSize(const Bytes& b) {
  if (!b.Has(14, 4)) return std::nullopt;
  uint32_t header = b.Le(14, 4);
  if (header == 12) {
    if (!b.Has(18, 4)) return std::nullopt;
    return PictureSize{b.Le(18, 2), b.Le(20, 2)};
  }
  if (!b.Has(18, 8)) return std::nullopt;
  int64_t width = static_cast<int32_t>(b.Le(18, 4));
  int64_t height = static_cast<int32_t>(b.Le(22, 4));
  return PictureSize{std::llabs(width), std::llabs(height)};
}

// A start-of-frame marker: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers up to the first frame header, whose height comes before its width.
std::optional<PictureSize> JpegSize(const Bytes& b) {
  size_t at = 2;
  for (;;) {
    if (!b.Has(at, 1) || b.At(at) != 0xFF) return std::nullopt;
    while (b.Has(at, 1) && b.At(at) == 0xFF) ++at;  // fill bytes before a marker
    if (!b.Has(at, 1) || b.At(at) == 0x00) return std::nullopt;
    uint8_t marker = b.At(at++);
    bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
    if (standalone) continue;
    if (marker == 0xD9 || marker == 0xDA || !b.Has(at, 2)) return std::nullopt;  // no frame
    size_t length = b.Be(at, 2);
    if (IsStartOfFrame(marker)) {
      if (length < 7 || !b.Has(at + 3, 4)) return std::nullopt;
      return PictureSize{b.Be(at + 5, 2), b.Be(at + 3, 2)};
    }
    if (length < 2) return std::nullopt;
    at += length;
  }
}

}  // namespace

std::optional<PictureSize> HeaderSize(const std::vector<uint8_t>& bytes) {
  Bytes b(bytes);
  if (b.Equals(0, "\x89PNG\r\n\x1A\n", 8)) return PngSize(b);
  if (b.Equals(0, "GIF87a", 6) || b.Equals(0, "GIF89a", 6)) return GifSize(b);
  if (b.Equals(0, "BM", 2)) return BmpSize(b);
  if (b.Equals(0, "\xFF\xD8\xFF", 3)) return JpegSize(b);
  return std::nullopt;
}

}  // namespace tsuzuri::picture
