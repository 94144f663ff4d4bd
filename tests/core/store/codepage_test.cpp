// SPDX-License-Identifier: MIT
#include "core/store/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace tsuzuri::store {
namespace {

// Checks the conversion between code page 932 bytes and UTF-16 text in both directions, first by
// tables of single cases and then over every byte pair. Decoding puts U+30FB in place of a byte it
// cannot use and goes on with the next one. Encoding writes "?" for each code unit it cannot store
// and reports the index of the first. Three tests between the tables check that decoding keeps
// nothing from one call to the next, copes with long input and works on two threads at once.
struct DecodeCase {
  const char* name;
  std::string bytes;
  Text text;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, Decodes) { EXPECT_EQ(DecodeCp932(GetParam().bytes), GetParam().text); }

// Some literals are split in two because a hex escape takes in every hex digit that follows:
// "\x80b" would be one escape, not 0x80 and a b. The case that begins with a NUL gives its length,
// 7, since a plain literal would end at that NUL.
INSTANTIATE_TEST_SUITE_P(
    Cp932, DecodeTest,
    ::testing::Values(DecodeCase{"Empty", "", u""}, DecodeCase{"Ascii", "abc", u"abc"},
                      DecodeCase{"ControlsAndSpaces", std::string("\0\t\r\n  \x1a", 7),
                                 Text(u"\0\t\r\n  \x1a", 7)},
                      DecodeCase{"BackslashNotYen",
                                 "\x5c"
                                 "N",
                                 u"\\N"},
                      DecodeCase{"TildeNotOverline", "\x7e", u"~"},
                      DecodeCase{"HalfWidthTe", "\xc3", u"\uFF83"},
                      DecodeCase{"DoubleByteIsOneCharacterEach", "\x91\x49\x91\xf0", u"選択"},
                      DecodeCase{"TrailByteBackslashBelongsToItsPair", "\x83\x5c", u"ソ"},
                      DecodeCase{"FullWidthBackslash", "\x81\x5f", u"\uFF3C"},
                      DecodeCase{"NecRow13", "\x87\x40", u"①"},
                      DecodeCase{"IbmExtension", "\xfa\x40", u"ⅰ"},
                      DecodeCase{"Hiragana", "\x82\xa0", u"あ"},
                      DecodeCase{"BadByte80",
                                 "a\x80"
                                 "b",
                                 u"a\u30FBb"},
                      DecodeCase{"BadByteA0", "\xa0", u"\u30FB"},
                      DecodeCase{"BadBytesFdToFf", "\xfd\xfe\xff", u"\u30FB\u30FB\u30FB"},
                      // Only the lead byte is replaced; the byte after it is decoded on its own.
                      DecodeCase{"BadTrailByte",
                                 "\x82\x20"
                                 "x",
                                 u"\u30FB x"},
                      DecodeCase{"UnassignedPair", "\x85\x40", u"\u30FB@"},
                      DecodeCase{"LoneLeadByteAtEnd", "a\x82", u"a\u30FB"},
                      DecodeCase{"TextGoesOnAfterBadBytes", "\x80\x91\x49\xc3", u"\u30FB選\uFF83"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeCp932, NoStateCarriesOverBetweenCalls) {
  // A lead byte cut off at the end of one call must not pair with the next call's byte.
  EXPECT_EQ(DecodeCp932("\x82"), u"\u30FB");
  // 0xA0 and 0x80 are refused alone but are valid second bytes. Had the 0x82 above been kept, this
  // call would return あ.
  EXPECT_EQ(DecodeCp932("\xa0"), u"\u30FB");
  EXPECT_EQ(DecodeCp932("\x80"), u"\u30FB");
  EXPECT_EQ(DecodeCp932("\x82\xa0"), u"あ");
}

// Each round adds four bytes and three characters, so 80000 bytes must become 60000 characters.
// The short call afterwards shows that a long one leaves nothing behind.
TEST(DecodeCp932, TextLargerThanAnyRecord) {
  std::string bytes;
  Text text;
  for (int i = 0; i < 20000; ++i) {
    bytes +=
        "\x91\x49"
        "a\x80";
    text += u"選a\u30FB";
  }
  EXPECT_EQ(DecodeCp932(bytes), text);
  EXPECT_EQ(DecodeCp932("\x82\xa0"), u"あ");
}

TEST(DecodeCp932, EachThreadDecodesOnItsOwn) {
  Text other;
  std::thread worker([&other] {
    for (int i = 0; i < 1000; ++i) other = DecodeCp932("\x91\x49\x80");
  });
  // Both inputs end in a byte that has to be replaced, here a lead byte cut off, so state shared
  // between the threads could mix the two results.
  Text here;
  for (int i = 0; i < 1000; ++i) here = DecodeCp932("\x82\xa0\x82");
  // The join must come before other is read, because the worker writes to it until then.
  worker.join();
  EXPECT_EQ(other, u"選\u30FB");
  EXPECT_EQ(here, u"あ\u30FB");
}

struct EncodeCase {
  const char* name;
  Text text;
  std::string bytes;
  // Index of the first code unit that could not be stored, or nullopt if all could. It counts
  // units of the text, not bytes: in 選¥€ it is 1, though the first "?" is the third byte. A
  // character beyond the BMP is two units and so gives two "?".
  std::optional<size_t> bad_char;
};
void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, Encodes) {
  EncodeResult result = EncodeCp932(GetParam().text);
  EXPECT_EQ(result.bytes, GetParam().bytes);
  EXPECT_EQ(result.bad_char, GetParam().bad_char);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, EncodeTest,
    ::testing::Values(EncodeCase{"Empty", u"", "", std::nullopt},
                      EncodeCase{"Ascii", u"a\\N~",
                                 "a\x5c"
                                 "N~",
                                 std::nullopt},
                      EncodeCase{"DoubleByte", u"選択", "\x91\x49\x91\xf0", std::nullopt},
                      EncodeCase{"HalfWidthTe", u"\uFF83", "\xc3", std::nullopt},
                      // The duplicated codes go to the NEC row, as on Windows.
                      EncodeCase{"DuplicateCode", u"\u2170\u2160", "\xfa\x40\x87\x54",
                                 std::nullopt},
                      // A wave dash has no code of its own; its full-width look-alike stands in.
                      EncodeCase{"WaveDashBestFit", u"\u301C", "\x81\x60", std::nullopt},
                      EncodeCase{"Unencodable", u"a€b€", "a?b?", 1},
                      // Stored as 0x5C, a yen sign would read back as the backslash of a command.
                      EncodeCase{"YenSignRefused", u"¥100", "?100", 0},
                      EncodeCase{"OverlineRefused", u"ab\u203E", "ab?", 2},
                      EncodeCase{"FirstOfSeveralBadKinds", u"選¥€", "\x91\x49??", 1},
                      EncodeCase{"LoneSurrogate", Text(1, u'\xD800') + u"x", "?x", 0},
                      EncodeCase{"CharacterBeyondTheBmp", u"x😀", "x??", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The pairs take in two single-byte characters as well as one double-byte character. The texts are
// compared and not the bytes, because a character with two codes is written back with only one of
// them.
TEST(Cp932, EveryDecodableCharacterEncodesBackToItself) {
  for (int lead = 0; lead < 256; ++lead) {
    for (int trail = 0; trail < 256; ++trail) {
      std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
      Text text = DecodeCp932(bytes);
      // This also passes over the pair 0x81 0x45, the real code of U+30FB, since the text cannot
      // tell it from a replaced byte.
      if (text.find(kUndecodable) != Text::npos) continue;
      EncodeResult encoded = EncodeCp932(text);
      ASSERT_FALSE(encoded.bad_char) << lead << " " << trail;
      EXPECT_EQ(DecodeCp932(encoded.bytes), text) << lead << " " << trail;
    }
  }
}

}  // namespace
}  // namespace tsuzuri::store
