// SPDX-License-Identifier: MIT
#include "cli/terminal/page_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace tsuzuri::terminal {
namespace {

// Checks two tables: how many terminal columns a single UTF-16 unit takes, and how a page of text
// is cut into lines that fit a given width. The second rests on the first, since a line is
// measured in columns and not in characters.
TEST(CharColumnsTest, FullWidthCountsTwo) {
  struct Case {
    char16_t c;
    int columns;
  };
  const Case kCases[] = {
      {u'a', 1},  {u' ', 1},  {u'\\', 1}, {u'ﾃ', 1},  // half-width katakana
      {u'▼', 1},  {u'あ', 2}, {u'ア', 2}, {u'森', 2}, {u'。', 2}, {u'　', 2},  // ideographic space
      {u'Ａ', 2}, {u'＼', 2}, {u'①', 1},  {u'ⅰ', 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(CharColumns(c.c), c.columns);
  }
}

TEST(WrapPageTest, BreaksAtReturnsAndAtTheWidth) {
  struct Case {
    const char16_t* page;
    int width;
    std::vector<Text> lines;
  };
  // At width 4, "森を" fills the line exactly with 2+2 columns. In "a森を" the first two characters
  // take 1+2=3 and "を" would reach 5, so it moves down and one column stays unused. A return at
  // the end still opens an empty last line.
  const Case kCases[] = {
      {u"", 10, {u""}},
      {u"abc", 10, {u"abc"}},
      {u"abcdef", 3, {u"abc", u"def"}},
      {u"abcdefg", 3, {u"abc", u"def", u"g"}},
      {u"ab\rcd", 10, {u"ab", u"cd"}},
      {u"ab\r", 10, {u"ab", u""}},
      {u"\r\r", 10, {u"", u"", u""}},
      {u"a\nb", 10, {u"a", u"b"}},
      // A full-width character never straddles the edge.
      {u"森を出た。", 4, {u"森を", u"出た", u"。"}},
      {u"a森を", 4, {u"a森", u"を"}},
      {u"aあ", 2, {u"a", u"あ"}},
      {u"ﾃｽﾄ", 2, {u"ﾃｽ", u"ﾄ"}},
      // Control characters cannot reach the terminal.
      {u"a\x1b[2Jb\tc", 20, {u"a [2Jb c"}},
      {u"x\u009by", 20, {u"x y"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(ToUtf8(c.page));
    EXPECT_EQ(WrapPage(c.page, c.width), c.lines);
  }
}

}  // namespace
}  // namespace tsuzuri::terminal
