// SPDX-License-Identifier: MIT
#include "lsp/line_scan.h"

#include <cctype>

#include "lsp/text_position.h"

namespace tsuzuri::lsp {

namespace {

// Cuts one source line into tokens and records what the end of the line leaves open, which
// completion relies on. Scanner first splits the line into characters, so positions and lengths
// here count characters, not bytes. Run chooses a comment, an "@" line or script text by the first
// character; Script then hands each backslash to Command and each brace to Escape, and these and
// their helpers take a position and return where scanning goes on. A construct that reaches the
// end unfinished sets open and open_word.
bool IsAsciiLetter(std::string_view c) {
  return c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0]));
}
bool IsDigit(std::string_view c) {
  return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0]));
}
bool IsOperator(std::string_view c) {
  return c.size() == 1 && std::string_view("+-*/?!<>&=").find(c[0]) != std::string_view::npos;
}

// Walks one line, a character at a time, and cuts it into tokens.
class Scanner {
 public:
  explicit Scanner(std::string_view line) {
    size_t at = 0;
    while (at < line.size()) {
      // ByteOfChar gives the byte length of the first character. The pieces are views into the
      // caller's line, which must outlive the Scanner; tokens copy their text and do not depend on
      // it.
      size_t n = ByteOfChar(line.substr(at), 1);
      chars_.push_back(line.substr(at, n));
      at += n;
    }
  }

  LineScan Run() {
    if (chars_.empty()) return std::move(out_);
    if (Is(0, "#")) {
      Add(TokenKind::kComment, 0, Count());
    } else if (Is(0, "@")) {
      KitLine();
    } else {
      Script(0, Count());
    }
    return std::move(out_);
  }

 private:
  int Count() const { return static_cast<int>(chars_.size()); }
  bool Is(int i, std::string_view c) const { return i < Count() && chars_[i] == c; }
  std::string Join(int from, int to) const {
    std::string s;
    for (int i = from; i < to; ++i) s += chars_[i];
    return s;
  }
  // Callers fill in further fields through the returned reference; they must do so before the next
  // Add, which may move the tokens.
  Token& Add(TokenKind kind, int start, int end) {
    Token t;
    t.kind = kind;
    t.start = start;
    t.length = end - start;
    t.text = Join(start, end);
    out_.tokens.push_back(std::move(t));
    return out_.tokens.back();
  }
  void Open(OpenPlace place, int from) {
    out_.open = place;
    out_.open_word = Join(from, Count());
  }

  void KitLine() {
    // Trailing blanks and the "\r" of a CRLF ending are not part of the name. The "@" itself is
    // kept, so end does not fall below 1.
    int end = Count();
    while (end > 1 && (Is(end - 1, " ") || Is(end - 1, "\t") || Is(end - 1, "\r"))) --end;
    std::string rest = Join(1, end);
    bool number = end > 1;
    // Only digits throughout make a number: "@12" is a directive, "@12a" defines a name, and a
    // lone "@" defines an empty one.
    for (int i = 1; i < end; ++i) number &= IsDigit(chars_[i]);
    if (number || rest.starts_with("include ") || rest.starts_with("include\t")) {
      Add(TokenKind::kDirective, 0, end);
      return;
    }
    Add(TokenKind::kNameDef, 1, end).text = rest;
    // A blank after the name means it is finished, so completion is left open only when the name
    // reaches the end of the line.
    if (end == Count()) Open(OpenPlace::kRecordName, 1);
  }

  // Script text from i to end; returns where it stopped.
  void Script(int i, int end) {
    int text_from = i;
    // Emits the plain text gathered since the last command or escape; an empty run adds no token.
    auto flush = [&](int to) {
      if (to > text_from) Add(TokenKind::kText, text_from, to);
    };
    while (i < end) {
      if (Is(i, "\\")) {
        flush(i);
        i = Command(i);
        text_from = i;
      } else if (Is(i, "{")) {
        flush(i);
        i = Escape(i);
        text_from = i;
      } else {
        ++i;
      }
    }
    flush(end);
    if (out_.open == OpenPlace::kText) out_.open_word.clear();
  }

  int Escape(int i) {
    // "{{" is complete in itself and must be taken before the search for "}", which would swallow
    // the text after it.
    if (Is(i + 1, "{")) {
      Add(TokenKind::kEscape, i, i + 2);
      return i + 2;
    }
    int close = i + 1;
    while (close < Count() && !Is(close, "}")) ++close;
    if (Is(i + 1, "@")) {
      // Without a closing brace the name is still being typed: "{@Ca" leaves the word "Ca" open.
      if (close == Count()) Open(OpenPlace::kRecordName, i + 2);
      int end = close < Count() ? close + 1 : close;
      // The token covers the braces but its text is the bare name: "{@Cave}" has length 7 and text
      // "Cave".
      Add(TokenKind::kNameUse, i, end).text = Join(i + 2, close);
      return end;
    }
    int end = close < Count() ? close + 1 : close;
    Add(TokenKind::kEscape, i, end);
    return end;
  }

  // A backslash at i; returns the character after the command.
  int Command(int i) {
    if (i + 1 >= Count()) {
      Add(TokenKind::kCommand, i, i + 1);
      Open(OpenPlace::kCommandLetter, i + 1);
      return i + 1;
    }
    std::string_view letter = chars_[i + 1];
    Token& cmd = Add(TokenKind::kCommand, i, i + 2);
    // A character of several bytes does not fit in letter, so it is stored as 0 and has to be told
    // by the token's text.
    cmd.letter = letter.size() == 1 ? letter[0] : 0;
    if (letter == "/") return Media(i + 2, OpenPlace::kPicture);
    if (letter == "M" || letter == "W") return Mode(i, letter == "M");
    if (letter == "#") return Jump(i + 2);
    if (letter == "[") return Statement(i + 2, "]");
    // Only the condition is read here; the branches after the first comma go back to Script as
    // ordinary text.
    if (letter == "!") return Statement(i + 2, ",");
    if (letter == "?") return Entries(i + 2);
    return i + 2;
  }

  int Mode(int i, bool music) {
    if (i + 2 >= Count()) return i + 2;
    // Widens the command token just added so that it takes in the mode letter, as in "\MP".
    out_.tokens.back().length = 3;
    out_.tokens.back().text = Join(i, i + 3);
    // Modes other than "P" take no name, so just the closing "/" is skipped, if it is there.
    if (chars_[i + 2] != "P") return Is(i + 3, "/") ? i + 4 : i + 3;
    return Media(i + 3, music ? OpenPlace::kMusic : OpenPlace::kSound);
  }

  int Media(int i, OpenPlace kind) {
    int close = i;
    while (close < Count() && !Is(close, "/")) ++close;
    // An empty name, as in "\//", adds no token.
    if (close > i) Add(TokenKind::kMedia, i, close);
    if (close == Count()) {
      Open(kind, i);
      return close;
    }
    return close + 1;
  }

  int Jump(int i) {
    // A jump by name is an ordinary name use, so Escape handles it, unclosed names included.
    if (Is(i, "{") && Is(i + 1, "@")) return Escape(i);
    int end = i;
    while (end < Count() && IsDigit(chars_[end])) ++end;
    if (end > i) Add(TokenKind::kJumpNumber, i, end);
    return end;
  }

  // A calculation or condition up to stop (not included); returns after stop.
  int Statement(int i, std::string_view stop, std::string_view also_stop = "") {
    int operands = 0;
    while (i < Count() && !Is(i, stop) && (also_stop.empty() || !Is(i, also_stop))) {
      if (IsAsciiLetter(chars_[i])) {
        // Numbers and variables both count as operands, and a variable that is not the first is
        // marked store: in "5+A" the 5 comes first, so A is marked.
        i = Variable(i, operands++ > 0);
      } else if (IsDigit(chars_[i])) {
        int end = i;
        while (end < Count() && IsDigit(chars_[end])) ++end;
        Add(TokenKind::kNumber, i, end);
        ++operands;
        i = end;
      } else {
        if (IsOperator(chars_[i])) Add(TokenKind::kOperator, i, i + 1);
        ++i;
      }
    }
    if (i == Count()) {
      // A variable that touches the end is the word being typed: "\[A+b" leaves "b" open, while
      // "\[A+" leaves an empty word.
      bool typing_name = !out_.tokens.empty() && out_.tokens.back().kind == TokenKind::kVariable &&
                         out_.tokens.back().start + out_.tokens.back().length == Count();
      Open(OpenPlace::kStatement, typing_name ? out_.tokens.back().start : Count());
      return i;
    }
    return i + 1;
  }

  int Variable(int i, bool second) {
    int end = i;
    while (end < Count() && (IsAsciiLetter(chars_[end]) || IsDigit(chars_[end]))) ++end;
    Token& t = Add(TokenKind::kVariable, i, end);
    // The token spans the whole word, but name keeps at most two leading letters in upper case:
    // "score1" gives "SC" and "a1b" gives "A".
    for (int k = i; k < end && t.name.size() < 2 && IsAsciiLetter(chars_[k]); ++k)
      t.name += static_cast<char>(std::toupper(static_cast<unsigned char>(chars_[k][0])));
    t.store = second;
    return end;
  }

  // The entries of a choice block: "condition%caption," up to "@".
  int Entries(int i) {
    while (i < Count() && !Is(i, "@")) {
      int entry_end = i;
      // Looks ahead for the "%" that makes this piece an entry; without one, Script goes on from
      // where the search stopped.
      while (entry_end < Count() && !Is(entry_end, "%") && !Is(entry_end, ",") &&
             !Is(entry_end, "@"))
        ++entry_end;
      if (!Is(entry_end, "%")) return entry_end;
      // entry_end already marks the "%", so the position Statement returns is not needed.
      Statement(i, "%");
      int caption = entry_end + 1;
      int end = caption;
      while (end < Count() && !Is(end, ",") && !Is(end, "@")) ++end;
      if (end > caption) Add(TokenKind::kText, caption, end);
      i = Is(end, ",") ? end + 1 : end;
      if (i == Count()) out_.open = OpenPlace::kText;
    }
    if (i == Count()) return i;
    Add(TokenKind::kOperator, i, i + 1);  // the "@" that closes the entries
    return i + 1;
  }

  std::vector<std::string_view> chars_;
  LineScan out_;
};

}  // namespace

LineScan ScanLine(std::string_view line) { return Scanner(line).Run(); }

const Token* TokenAt(const LineScan& scan, int column) {
  for (const Token& t : scan.tokens) {
    // The end is exclusive: in "\#12" columns 0 and 1 are the command, 2 and 3 the number, and
    // column 4 has no token.
    if (column >= t.start && column < t.start + t.length) return &t;
  }
  return nullptr;
}

}  // namespace tsuzuri::lsp
