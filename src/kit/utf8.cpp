// SPDX-License-Identifier: MIT
#include "kit/utf8.h"

#include "core/text.h"

namespace tsuzuri::kit {

// Converts between UTF-8 bytes and code points, refusing cut-off sequences, overlong forms,
// surrogates and values above 0x10FFFF. On failure out keeps the characters decoded so far, and
// bad_index is their number, not a byte offset.
bool DecodeUtf8(std::string_view bytes, std::vector<char32_t>& out, size_t& bad_index) {
  out.clear();
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + extra < bytes.size() + (extra == 0 ? 1 : 0);
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(bytes[i + k]);
      ok = (t & 0xC0) == 0x80;
      cp = (cp << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // ok is tested first because extra may be -1, which must not index kMin. The bytes C0 80
    // decode to 0, below the 0x80 that two bytes must reach, and are refused.
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
    if (!ok) {
      bad_index = out.size();
      return false;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

std::string EncodeUtf8(char32_t c) {
  std::string out;
  AppendUtf8(out, c);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

}  // namespace tsuzuri::kit
