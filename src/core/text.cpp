// SPDX-License-Identifier: MIT
#include "core/text.h"

namespace tsuzuri {

Text CharAt(TextView text, int64_t pos) {
  if (pos < 1 || pos > static_cast<int64_t>(text.size())) return Text();
  return Text(1, text[pos - 1]);
}

Text TextFrom(TextView text, int64_t from) {
  // A start before the text means the whole text, where CharAt would give the empty text for the
  // same position.
  if (from < 1) from = 1;
  if (from > static_cast<int64_t>(text.size())) return Text();
  return Text(text.substr(from - 1));
}

std::string ToUtf8(TextView text) {
  std::string out;
  // Three bytes a unit is enough: a BMP character takes at most three, and a surrogate pair takes
  // four for its two units.
  out.reserve(text.size() * 3);
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The ++i consumes the second half
      // of the pair.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no UTF-8 form.
      c = 0xFFFD;
    }
    AppendUtf8(out, c);
  }
  return out;
}

void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// Length of the sequence led by byte b, 0 when b cannot lead one.
int Utf8Length(unsigned char b) {
  if (b < 0x80) return 1;
  // C0 and C1 could lead only overlong forms, and F5 upward only values past U+10FFFF.
  // Continuation bytes 80 to BF give 0 as well.
  if (b >= 0xC2 && b < 0xE0) return 2;
  if (b >= 0xE0 && b < 0xF0) return 3;
  if (b >= 0xF0 && b < 0xF5) return 4;
  return 0;
}

void AppendCodePoint(Text& out, uint32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

}  // namespace

Text FromUtf8(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    int len = Utf8Length(b);
    if (len == 1) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    uint32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    // The length is checked before the loop, so a sequence cut off at the end is never read past
    // the view.
    bool ok = len > 0 && i + len <= utf8.size();
    for (int k = 1; ok && k < len; ++k) {
      auto t = static_cast<unsigned char>(utf8[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    // Smallest code point allowed for each length, which rejects overlong forms: E0 80 80 decodes
    // to 0, below 0x800.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))) ok = false;
    if (!ok) {
      out += u'\uFFFD';
      // Only the lead byte is skipped, so a good character after a broken sequence survives: E3 81
      // 41 gives two U+FFFD and then "A".
      ++i;
      continue;
    }
    AppendCodePoint(out, c);
    i += len;
  }
  return out;
}

Text DecimalText(int64_t value) {
  std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

}  // namespace tsuzuri
