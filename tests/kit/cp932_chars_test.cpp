// SPDX-License-Identifier: MIT
// The kit reads characters the way the player's codec does, for every byte
// and byte pair and every character CP932 could hold.
#include "kit/cp932_chars.h"

#include <gtest/gtest.h>

#include "core/store/codepage.h"

namespace tsuzuri::kit {
namespace {

// Followed by a byte that is never a trail, so a lead byte alone is seen too.
void ExpectSplitAsThePlayerDecodes(const std::string& bytes) {
  std::vector<Cp932Char> chars = SplitCp932(bytes);
  Text decoded = store::DecodeCp932(bytes);
  ASSERT_EQ(chars.size(), decoded.size()) << std::hex << static_cast<int>(bytes[0] & 0xFF);
  size_t offset = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Cp932Char& c = chars[i];
    EXPECT_EQ(c.offset, offset);
    EXPECT_EQ(c.ch, decoded[i]);
    std::string own = bytes.substr(offset, c.size);
    if (c.decodable) {
      store::EncodeResult back = store::EncodeCp932(Text(1, c.ch));
      EXPECT_EQ(c.exact, !back.bad_char && back.bytes == own)
          << std::hex << static_cast<int>(own[0] & 0xFF);
    } else {
      EXPECT_EQ(c.ch, store::kUndecodable);
      EXPECT_EQ(c.size, 1);
    }
    offset += c.size;
  }
}

TEST(Cp932Chars, EverySingleByteAndPairSplitsAsThePlayerDecodes) {
  for (int lead = 0; lead < 256; ++lead) {
    ExpectSplitAsThePlayerDecodes(std::string{static_cast<char>(lead), '\x01'});
    for (int trail = 0; trail < 256; ++trail) {
      ExpectSplitAsThePlayerDecodes(
          std::string{static_cast<char>(lead), static_cast<char>(trail), '\x01'});
    }
  }
}

TEST(Cp932Chars, ACharacterIsStoredOnlyAsBytesThatReadBackAsIt) {
  for (char32_t ch = 0; ch <= 0xFFFF; ++ch) {
    store::EncodeResult encoded = store::EncodeCp932(Text(1, static_cast<char16_t>(ch)));
    bool holds = !encoded.bad_char &&
                 store::DecodeCp932(encoded.bytes) == Text(1, static_cast<char16_t>(ch));
    EXPECT_EQ(EncodeCp932Char(ch), holds ? encoded.bytes : std::string())
        << std::hex << static_cast<uint32_t>(ch);
  }
  EXPECT_EQ(EncodeCp932Char(U'\U0001F600'), "");
  EXPECT_EQ(EncodeCp932Char(U'\u00A5'), "");  // the yen sign is not the backslash
  EXPECT_EQ(EncodeCp932Char(U'あ'), "\x82\xA0");
}

}  // namespace
}  // namespace tsuzuri::kit
