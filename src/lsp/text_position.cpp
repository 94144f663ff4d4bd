// SPDX-License-Identifier: MIT
#include "lsp/text_position.h"

namespace tsuzuri::lsp {

namespace {

// Converts places in a UTF-8 line between bytes, characters and UTF-16 units, splits texts into
// lines, and turns file URIs into paths and back. ByteOfChar walks the bytes; Utf16Units and
// CharsAt call it one character at a time, so all three agree on where a character ends, even in
// malformed text. No state is kept.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the UTF-8 sequence led by c; a stray byte counts as one character.
size_t SequenceBytes(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (true) {
    size_t end = text.find('\n', pos);
    // The rest after the last line feed is pushed even when empty, so "a\n" gives "a" and "", and
    // an empty text gives one empty line. The views point into text, which must outlive them.
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      return lines;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
}

size_t ByteOfChar(std::string_view line, int chars) {
  size_t at = 0;
  for (int i = 0; i < chars && at < line.size(); ++i) {
    size_t n = SequenceBytes(static_cast<unsigned char>(line[at]));
    ++at;
    // A sequence cut short ends at the first byte that is not a continuation, so the next
    // character is not swallowed.
    for (size_t k = 1; k < n && at < line.size() && IsContinuation(line[at]); ++k) ++at;
  }
  return at;
}

int Utf16Units(std::string_view line, int chars) {
  int units = 0;
  size_t at = 0;
  for (int i = 0; i < chars && at < line.size(); ++i) {
    size_t next = ByteOfChar(line.substr(at), 1) + at;
    units += SequenceBytes(static_cast<unsigned char>(line[at])) == 4 ? 2 : 1;
    at = next;
  }
  return units;
}

int CharsAt(std::string_view line, int units) {
  int chars = 0;
  int seen = 0;
  size_t at = 0;
  // An offset inside a surrogate pair rounds up: units 1 on a four-byte character makes seen 2 and
  // returns 1.
  while (seen < units && at < line.size()) {
    seen += SequenceBytes(static_cast<unsigned char>(line[at])) == 4 ? 2 : 1;
    at += ByteOfChar(line.substr(at), 1);
    ++chars;
  }
  return chars;
}

std::string PathFromUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return "";
  uri.remove_prefix(kScheme.size());
  std::string path;
  for (size_t i = 0; i < uri.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands.
    if (uri[i] == '%' && i + 2 < uri.size() && HexValue(uri[i + 1]) >= 0 &&
        HexValue(uri[i + 2]) >= 0) {
      // "%20" gives 2 * 16 + 0 = 32, a space. Escapes are decoded byte by byte, so multi-byte
      // characters come back together.
      path += static_cast<char>(HexValue(uri[i + 1]) * 16 + HexValue(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

std::string UriFromPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace tsuzuri::lsp
