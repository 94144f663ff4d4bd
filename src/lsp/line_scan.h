// SPDX-License-Identifier: MIT
#pragma once
// One line of a story source cut into what an editor shows and points at:
// the kit's lines (comments, "@" lines), script commands, the variables of
// calculations and conditions, record names and text. Columns are 0-based
// characters of the line.

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::lsp {

enum class TokenKind {
  kComment,     // a "#" line
  kDirective,   // "@include FILE", "@N"
  kNameDef,     // the name of an "@name" line (after the "@")
  kNameUse,     // the name inside "{@name}" (the token covers "{@name}")
  kCommand,     // a backslash and its letter ("\MP" as one)
  kJumpNumber,  // the digits after "\#"
  kMedia,       // a picture, music or sound file name
  kVariable,    // a variable of a calculation, condition or choice condition
  kOperator,    // an operator of a calculation
  kNumber,      // a number of a calculation
  kEscape,      // the kit's "{...}" escapes
  kText,        // shown text
};

struct Token {
  TokenKind kind = TokenKind::kText;
  int start = 0;       // 0-based character
  int length = 0;      // characters
  std::string text;    // as written; for kNameUse and kNameDef the bare name
  std::string name;    // a variable's name as the player reads it: two letters, upper case
  bool store = false;  // a variable stored into
  char letter = 0;     // a command's letter ('M' and 'W' for music and sound)
};

// What the line's end stands in, for completion.
enum class OpenPlace { kText, kCommandLetter, kRecordName, kStatement, kPicture, kMusic, kSound };

struct LineScan {
  std::vector<Token> tokens;  // in order
  OpenPlace open = OpenPlace::kText;
  std::string open_word;  // what stands typed of the open name, variable or file
};

LineScan ScanLine(std::string_view line);

// The token under character column, nullptr when none.
const Token* TokenAt(const LineScan& scan, int column);

// The record a kJumpNumber token's digits name; 0 when they do not fit an int.
inline int NumberOf(const std::string& digits) {
  int n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return n;
}

}  // namespace tsuzuri::lsp
