// SPDX-License-Identifier: MIT
#include "kit/cp932_chars.h"

#include <optional>

#include "core/store/codepage.h"
#include "core/store/cp932_table.h"

namespace tsuzuri::kit {

namespace {

// The character the byte or byte pair at `code` is, split as the player's
// decoder splits: a lead byte is never a character on its own.
std::optional<char16_t> Decoded(uint16_t code) {
  if (code <= 0xFF && store::cp932::kLeadRow[code] >= 0) return std::nullopt;
  return store::Cp932Char(code);
}

bool EncodesAs(char16_t ch, uint16_t code) {
  std::optional<uint16_t> stored = store::Cp932Code(ch);
  return stored && *stored == code;
}

}  // namespace

std::vector<Cp932Char> SplitCp932(std::string_view bytes) {
  std::vector<Cp932Char> out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    store::Cp932Read read = store::ReadCp932Char(bytes, i);
    Cp932Char c;
    c.offset = static_cast<uint32_t>(i);
    c.size = read.size;
    c.ch = read.ch;
    c.decodable = read.decodable;
    c.exact = read.decodable && EncodesAs(read.ch, read.code);
    i += read.size;
    out.push_back(c);
  }
  return out;
}

std::string EncodeCp932Char(char32_t ch) {
  if (ch > 0xFFFF) return {};
  auto ch16 = static_cast<char16_t>(ch);
  std::optional<uint16_t> code = store::Cp932Code(ch16);
  // Bytes that would read back as another character hold nothing.
  if (!code || Decoded(*code) != ch16) return {};
  if (*code <= 0xFF) return std::string(1, static_cast<char>(*code));
  return {static_cast<char>(*code >> 8), static_cast<char>(*code & 0xFF)};
}

}  // namespace tsuzuri::kit
