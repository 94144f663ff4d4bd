// SPDX-License-Identifier: MIT
#include "core/store/codepage.h"

#include <cstdint>
#include <vector>

#include "core/store/cp932_table.h"

namespace tsuzuri::store {

namespace {

// A code under 0x100 is one byte; kNoCode marks a character CP932 lacks.
constexpr uint16_t kNoCode = 0xFFFF;

// The first code in byte order that decodes to each character, then the
// codes the converter chooses otherwise; built once, on first encoding.
std::vector<uint16_t> BuildEncodeTable() {
  std::vector<uint16_t> codes(65536, kNoCode);
  for (int b = 0; b < 256; ++b) {
    char16_t ch = cp932::kSingle[b];
    if (ch != cp932::kNone && codes[ch] == kNoCode) codes[ch] = static_cast<uint16_t>(b);
  }
  for (int lead = 0; lead < 256; ++lead) {
    int row = cp932::kLeadRow[lead];
    if (row < 0) continue;
    for (int trail = 0; trail < 256; ++trail) {
      char16_t ch = cp932::kPairs[row][trail];
      if (ch != cp932::kNone && codes[ch] == kNoCode)
        codes[ch] = static_cast<uint16_t>(lead << 8 | trail);
    }
  }
  for (size_t i = 0; i < cp932::kEncodeExceptionCount; ++i) {
    codes[cp932::kEncodeExceptions[i].ch] = cp932::kEncodeExceptions[i].code;
  }
  return codes;
}

const std::vector<uint16_t>& EncodeTable() {
  static const std::vector<uint16_t> table = BuildEncodeTable();
  return table;
}

// The table's entry for a byte or byte pair: kNone when it is no character.
char16_t Entry(uint16_t code) {
  if (code <= 0xFF) return cp932::kSingle[code];
  int row = cp932::kLeadRow[code >> 8];
  return row < 0 ? cp932::kNone : cp932::kPairs[row][code & 0xFF];
}

}  // namespace

std::optional<char16_t> Cp932Char(uint16_t code) {
  char16_t ch = Entry(code);
  if (ch == cp932::kNone) return std::nullopt;
  return ch;
}

Cp932Read ReadCp932Char(std::string_view bytes, size_t at) {
  auto b = static_cast<uint8_t>(bytes[at]);
  if (cp932::kLeadRow[b] >= 0 && at + 1 < bytes.size()) {
    auto code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(bytes[at + 1]));
    char16_t ch = Entry(code);
    if (ch != cp932::kNone) return {ch, code, 2, true};
  }
  // A bad byte, or a lead byte without its trail: stand in for that one
  // byte and go on with the next, as Windows does.
  char16_t ch = Entry(b);
  if (ch == cp932::kNone) return {kUndecodable, b, 1, false};
  return {ch, b, 1, true};
}

Text DecodeCp932(std::string_view bytes) {
  // Every byte, or byte pair, gives at most one character.
  Text text(bytes.size(), u'\0');
  size_t out = 0;
  for (size_t i = 0; i < bytes.size();) {
    Cp932Read read = ReadCp932Char(bytes, i);
    text[out++] = read.ch;
    i += read.size;
  }
  text.resize(out);
  return text;
}

namespace {

// glibc maps these one way onto ASCII: read back they would be another
// character, and a yen sign would come back as the backslash of a command.
bool MapsOntoAscii(char16_t c) { return c == u'\u00A5' || c == u'\u203E'; }

// kNoCode for a character CP932 cannot encode.
uint16_t CodeOf(const std::vector<uint16_t>& codes, char16_t ch) {
  return MapsOntoAscii(ch) ? kNoCode : codes[ch];
}

}  // namespace

std::optional<uint16_t> Cp932Code(char16_t ch) {
  uint16_t code = CodeOf(EncodeTable(), ch);
  if (code == kNoCode) return std::nullopt;
  return code;
}

EncodeResult EncodeCp932(TextView text) {
  const std::vector<uint16_t>& codes = EncodeTable();
  EncodeResult result;
  // A CP932 character takes at most two bytes.
  result.bytes.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    uint16_t code = CodeOf(codes, text[i]);
    if (code == kNoCode) {
      // The stand-in for a character that cannot be encoded, as on Windows.
      if (!result.bad_char) result.bad_char = i;
      result.bytes += '?';
    } else if (code > 0xFF) {
      result.bytes += static_cast<char>(code >> 8);
      result.bytes += static_cast<char>(code & 0xFF);
    } else {
      result.bytes += static_cast<char>(code);
    }
  }
  return result;
}

}  // namespace tsuzuri::store
