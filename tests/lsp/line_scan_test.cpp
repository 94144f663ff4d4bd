// SPDX-License-Identifier: MIT
#include "lsp/line_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsuzuri::lsp {
namespace {

// "kind:text" per token, so a case reads as the line is cut.
std::string Cut(const LineScan& scan) {
  // Indexed by the number of the token's kind, so the names must stand in the order of TokenKind.
  static const char* kNames[] = {"comment", "directive", "def", "use", "cmd", "jump",
                                 "media",   "var",       "op",  "num", "esc", "text"};
  std::string out;
  for (const Token& t : scan.tokens) {
    if (!out.empty()) out += ' ';
    out += std::string(kNames[static_cast<int>(t.kind)]) + ":" + t.text;
    // Both uses of a variable have the same kind; only store tells them apart, so it is spelled
    // out.
    if (t.kind == TokenKind::kVariable) out += t.store ? "(store)" : "(read)";
  }
  return out;
}

struct CutCase {
  const char* line;
  const char* cut;
};

// Marks that merely enclose something show up in no token's text: the slash that ends a file name,
// the brackets of a statement, the braces and @ around a name.
TEST(LineScan, CutsEachKindOfLineAndCommand) {
  const CutCase cases[] = {
      {"# a comment \\N", "comment:# a comment \\N"},
      {"@include chapters/a.src", "directive:@include chapters/a.src"},
      {"@20", "directive:@20"},
      {"@cave", "def:cave"},
      {"@洞窟", "def:洞窟"},
      {"港\\N町\\P", "text:港 cmd:\\N text:町 cmd:\\P"},
      {"\\#12", "cmd:\\# jump:12"},
      {"\\#{@cave}", "cmd:\\# use:cave"},
      {"\\/harbor.bmp/x", "cmd:\\/ media:harbor.bmp text:x"},
      {"\\MPtheme.mid/\\MS/", "cmd:\\MP media:theme.mid cmd:\\MS"},
      {"\\WPknock.wav/", "cmd:\\WP media:knock.wav"},
      // The first operand is read; a variable after an operator is stored into.
      {"\\[AB+1=CD]", "cmd:\\[ var:AB(read) op:+ num:1 op:= var:CD(store)"},
      {"\\[1+TR]", "cmd:\\[ num:1 op:+ var:TR(store)"},
      {"\\!TR>1,\\#13,\\#{@x},",
       "cmd:\\! var:TR(read) op:> num:1 cmd:\\# jump:13 text:, cmd:\\# use:x text:,"},
      {"\\?AA?1%北へ,%戻る@(\\#2)@",
       "cmd:\\? var:AA(read) op:? num:1 text:北へ text:戻る op:@ text:( cmd:\\# jump:2 text:)@"},
      {"{{x{cr}{x81 5F}", "esc:{{ text:x esc:{cr} esc:{x81 5F}"},
  };
  for (const CutCase& c : cases) EXPECT_EQ(Cut(ScanLine(c.line)), c.cut) << c.line;
}

TEST(LineScan, ReadsAVariableAsThePlayerDoes) {
  LineScan scan = ScanLine("\\[KPP+1=a1]");
  ASSERT_FALSE(scan.tokens.empty());
  // Token 0 is the command \[ itself, so the first variable is token 1. Its text stays as written,
  // while name is what the player goes by.
  EXPECT_EQ(scan.tokens[1].text, "KPP");
  EXPECT_EQ(scan.tokens[1].name, "KP");  // only two letters count
  // a1 counts as A: the letter is made a capital and the digit is left out.
  EXPECT_EQ(scan.tokens.back().name, "A");
}

TEST(LineScan, CountsColumnsInCharactersNotBytes) {
  LineScan scan = ScanLine("潮騒\\N");
  ASSERT_EQ(scan.tokens.size(), 2u);
  // The two characters before \N take six bytes in UTF-8, yet it starts at column 2, counted from
  // 0.
  EXPECT_EQ(scan.tokens[1].start, 2);
  EXPECT_EQ(scan.tokens[1].length, 2);
}

// prefix is a line that stops short, and word is as much of a name as it already holds.
struct OpenCase {
  const char* prefix;
  OpenPlace open;
  const char* word;
};

// An operator ends the word before it, so "\[AB+" leaves none while "\[A" leaves A. Once the
// closing bracket or slash is there, the line is back in plain text.
TEST(LineScan, SaysWhatTheLineEndsIn) {
  const OpenCase cases[] = {
      {"text \\", OpenPlace::kCommandLetter, ""}, {"\\#{@ca", OpenPlace::kRecordName, "ca"},
      {"\\[AB+", OpenPlace::kStatement, ""},      {"\\[A", OpenPlace::kStatement, "A"},
      {"\\!T", OpenPlace::kStatement, "T"},       {"\\/har", OpenPlace::kPicture, "har"},
      {"\\MPth", OpenPlace::kMusic, "th"},        {"\\WP", OpenPlace::kSound, ""},
      {"\\[AB+1] after", OpenPlace::kText, ""},   {"\\/a.bmp/", OpenPlace::kText, ""},
  };
  for (const OpenCase& c : cases) {
    LineScan scan = ScanLine(c.prefix);
    EXPECT_EQ(scan.open, c.open) << c.prefix;
    EXPECT_EQ(scan.open_word, c.word) << c.prefix;
  }
}

TEST(LineScan, FindsTheTokenUnderAColumn) {
  LineScan scan = ScanLine("ab\\#{@cave}");
  // Column 6 is the c of cave, after "ab", "\#" and "{@". Column 40 lies past the end and gives
  // null.
  const Token* t = TokenAt(scan, 6);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->kind, TokenKind::kNameUse);
  EXPECT_EQ(TokenAt(scan, 40), nullptr);
}

}  // namespace
}  // namespace tsuzuri::lsp
