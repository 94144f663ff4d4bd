// SPDX-License-Identifier: MIT
#include "core/text.h"

#include <gtest/gtest.h>

namespace tsuzuri {
namespace {

// Pins down the text helpers on fixed inputs: UTF-8 conversion in both directions with its
// handling of malformed input, picking characters by position counted from 1, and decimal
// formatting. Table rows carry a name that failure messages print.
struct Utf8Case {
  const char* name;
  std::string utf8;
  Text text;
};

// Both directions agree on well-formed text.
TEST(Utf8, RoundTripsWellFormedText) {
  const Utf8Case cases[] = {
      {"ascii", "abc\\", u"abc\\"},
      {"kana_and_kanji", "選択ﾃ", u"選択ﾃ"},
      {"carriage_return", "a\rb", u"a\rb"},
      {"astral", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.text), c.utf8) << c.name;
    EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.name;
  }
}

// Each byte that cannot start or continue a sequence becomes one U+FFFD.
TEST(Utf8, BadInputBecomesReplacementCharacters) {
  const Utf8Case cases[] = {
      {"lone_continuation", "a\x80z", u"a\uFFFDz"},
      {"cut_short", "\xE3\x81", u"\uFFFD\uFFFD"},
      {"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past_u10ffff", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.utf8), c.text) << c.name;
  // The other direction: a lone surrogate has no UTF-8 form, so it comes out as EF BF BD, the
  // encoding of U+FFFD.
  EXPECT_EQ(ToUtf8(Text(1, char16_t{0xD800})), "\xEF\xBF\xBD");
}

TEST(TextPositions, OutsideTheTextIsEmpty) {
  const Text t = u"あいう";
  EXPECT_EQ(CharAt(t, 1), u"あ");
  EXPECT_EQ(CharAt(t, 3), u"う");
  EXPECT_EQ(CharAt(t, 0), u"");
  EXPECT_EQ(CharAt(t, 4), u"");
  EXPECT_EQ(TextFrom(t, 2), u"いう");
  EXPECT_EQ(TextFrom(t, 4), u"");
  // A start below 1 gives the whole text, though CharAt gives nothing there.
  EXPECT_EQ(TextFrom(t, -5), t);
}

TEST(DecimalText, SignOnlyWhenNegative) {
  EXPECT_EQ(DecimalText(0), u"0");
  EXPECT_EQ(DecimalText(-3), u"-3");
  EXPECT_EQ(DecimalText(2147483647), u"2147483647");
  // The lowest 32-bit value, whose sign cannot be flipped in 32 bits.
  EXPECT_EQ(DecimalText(-2147483648LL), u"-2147483648");
}

}  // namespace
}  // namespace tsuzuri
