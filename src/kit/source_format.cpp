// SPDX-License-Identifier: MIT
#include "kit/source_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "core/runner/commands.h"
#include "kit/cp932_chars.h"
#include "kit/utf8.h"

namespace tsuzuri::kit {

namespace {

// Directive takes this word before it tries a name, so no record can be called "include";
// "include2" is still a name.
constexpr std::u32string_view kIncludeWord = U"include";
// Deep enough for chapters in parts; a cycle is caught before this.
constexpr int kMaxIncludeDepth = 16;
constexpr std::u32string_view kAllowWord = U"lint-allow";

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Letters, digits, "_", "-", "." and any non-ASCII character but blanks:
// nothing that the script or the escapes give a meaning.
bool IsNameChar(char32_t c) {
  if (c >= 0x80) return c != U'\u3000' && c != U'\u00A0';
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || IsDigit(c) || c == U'_' ||
         c == U'-' || c == U'.';
}

// A name of a record: not empty, name characters only, not starting with a digit.
bool IsName(std::u32string_view name) {
  // The digit rule keeps "@12" (a record number) apart from "@r12" (a name).
  if (name.empty() || IsDigit(name[0])) return false;
  for (char32_t c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

std::string CodePointName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Emoji and the other pictographs, which no Japanese code page holds.
bool IsPictograph(char32_t c) {
  // The ranges also take in ★ (U+2605) and ♪ (U+266A), which the message recommends. Put asks only
  // after the encoding has failed, so this picks the wording of a hint and never refuses a
  // character.
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || c == 0xFE0F;
}

int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// Turns the decoded characters of one line into a record's bytes, with a source column for every
// byte. All output goes through Bytes, which grows both lists together; SourceParser relies on
// their equal length when it inserts digits and when it looks up the column of an overlong record.
// It keeps a reference to the characters, so it lives no longer than the line.
class LineParser {
 public:
  LineParser(const std::vector<char32_t>& chars, SourcePlace where, ParsedSource& out)
      : chars_(chars), where_(where), out_(out) {}

  // The record text of one line; false when an error was reported.
  bool Parse(SourceRecord& rec) {
    rec.file = where_.file;
    rec.line = where_.line;
    rec_ = &rec;
    rec.bytes.reserve(chars_.size() * 2);
    rec.columns.reserve(chars_.size() * 2);
    size_t i = 0;
    bool ok = true;
    while (i < chars_.size()) {
      if (chars_[i] != U'{') {
        // Put stands before "&& ok" so that it still runs after a failure: each character that
        // cannot be stored gets its own error. A faulty escape, in contrast, ends the line, for
        // where it was meant to stop is unknown.
        ok = Put(chars_[i], i) && ok;
        ++i;
        continue;
      }
      size_t next = 0;
      if (!Escape(i, next)) return false;
      i = next;
    }
    return ok;
  }

 private:
  // The line's record is the one pushed once the line is parsed.
  void Error(size_t index, std::string message, std::string rule) {
    out_.errors.push_back({where_.line, static_cast<int>(index) + 1, std::move(message),
                           where_.file, std::move(rule),
                           static_cast<int>(out_.records.size()) + 1});
  }

  // Every byte of a character or escape gets the column where that character or escape starts: a
  // two-byte character at index 4 adds 5 twice.
  void Bytes(std::string_view bytes, size_t index) {
    rec_->bytes.append(bytes.data(), bytes.size());
    for (size_t k = 0; k < bytes.size(); ++k)
      rec_->columns.push_back(static_cast<uint32_t>(index) + 1);
  }

  bool Put(char32_t c, size_t index) {
    std::string bytes = EncodeCp932Char(c);
    if (bytes.empty()) {
      // Appended piece by piece: g++ 12 -O3 warns falsely on a chain of operator+.
      std::string message(1, '\'');
      message += EncodeUtf8(c);
      message += "' (";
      message += CodePointName(c);
      message += ") cannot be stored in CP932";
      // A Japanese keyboard and font show the backslash as a yen sign.
      if (c == U'\u00A5') {
        message += "; for the script's backslash write \\ (a Japanese font shows it as ¥)";
      } else if (IsPictograph(c)) {
        message += "; CP932 has no emoji: write a mark it has, such as ★ or ♪, or leave it out";
      } else {
        message += "; write the bytes as {x..} if you mean them";
      }
      Error(index, std::move(message), "not-cp932");
      return false;
    }
    Bytes(bytes, index);
    return true;
  }

  // The escape at index (a "{"); next is set past it.
  bool Escape(size_t index, size_t& next) {
    // Looked for before any closing brace, so "{{cr}" gives the plain text "{cr}". A "}" outside
    // an escape is an ordinary character.
    if (index + 1 < chars_.size() && chars_[index + 1] == U'{') {
      Bytes("{", index);
      next = index + 2;
      return true;
    }
    size_t close = index + 1;
    while (close < chars_.size() && chars_[close] != U'}') ++close;
    if (close >= chars_.size()) {
      Error(index, "\"{\" without its closing \"}\"; write {{ for a \"{\"", "source-escape");
      return false;
    }
    // For "{cr}" at index 3, close is 6: the name is the 6 - 3 - 1 = 2 characters from index 4,
    // and reading goes on at 7.
    std::u32string_view name(chars_.data() + index + 1, close - index - 1);
    next = close + 1;
    // Adds no bytes, yet the line is not blank, so it still makes a record. That is how an empty
    // record is written.
    if (name.empty()) return true;
    if (name == U"cr") return Bytes("\r", index), true;
    if (name == U"lf") return Bytes("\n", index), true;
    if (name == U"tab") return Bytes("\t", index), true;
    if (name == U"sp") return Bytes(" ", index), true;
    if (name == U"end") return Bytes(kEndMarkerText, index), true;
    if (name[0] == U'x') return RawBytes(name.substr(1), index);
    if (name[0] == U'@') return NameReference(name.substr(1), index);
    Error(index,
          "unknown escape {" + EncodeUtf8(name) +
              "}; the escapes are {{ {} {cr} {lf} {tab} {sp} {end} {xHH} {@name}",
          "source-escape");
    return false;
  }

  // "{@name}": its digits are put in once every name is known.
  bool NameReference(std::u32string_view name, size_t index) {
    if (!IsName(name)) {
      Error(index,
            "a record name is letters, digits, \"_\", \"-\" or \".\" and does not start "
            "with a digit: {@" +
                EncodeUtf8(name) + "}",
            "source-escape");
      return false;
    }
    // Looks at the source characters, not the bytes made so far, so the backslash and "#" must be
    // typed right before the brace.
    if (index < 2 || chars_[index - 1] != U'#' || chars_[index - 2] != U'\\') {
      Error(index, "a record name stands for a jump's number: write \\#{@" + EncodeUtf8(name) + "}",
            "source-escape");
      return false;
    }
    SourcePlace place{where_.file, where_.line, static_cast<int>(index) + 1};
    // The record may be named further down or in a later file, so only the place is kept and
    // Resolve fills in the digits. The offset counts bytes, not characters: in "あ\#{@r5}" the
    // brace is at index 3, but the offset is 2 + 1 + 1 = 4.
    rec_->uses.push_back({EncodeUtf8(name), place, static_cast<uint32_t>(rec_->bytes.size()), 0});
    return true;
  }

  // Spaces are skipped even inside a pair, so "{x8 15F}" and "{x81 5F}" both give the bytes 81 and
  // 5F. The bytes are gathered first and added only when the whole escape is good; a lone last
  // digit or no digits at all is an error.
  bool RawBytes(std::u32string_view hex, size_t index) {
    std::string bytes;
    int high = -1;
    for (char32_t c : hex) {
      if (c == U' ') continue;
      int v = HexValue(c);
      if (v < 0) {
        Error(index, "a raw-byte escape {x..} holds hexadecimal digits and spaces only",
              "source-escape");
        return false;
      }
      if (high < 0) {
        high = v;
      } else {
        bytes += static_cast<char>(high * 16 + v);
        high = -1;
      }
    }
    if (high >= 0 || bytes.empty()) {
      Error(index, "a raw-byte escape {x..} needs two hexadecimal digits per byte",
            "source-escape");
      return false;
    }
    Bytes(bytes, index);
    return true;
  }

  const std::vector<char32_t>& chars_;
  SourcePlace where_;
  ParsedSource& out_;
  SourceRecord* rec_ = nullptr;
};

// Walks the source line by line, sending each to a comment, a directive or a new record, and
// enters an included file at the point where it is named. Record numbers come from the length of
// out_.records, so they run on across files. A name waits until the next record is pushed. Finish
// must run once, after all the files, because a jump may use a name given later.
class SourceParser {
 public:
  SourceParser(const IncludeReader* read_include, ParsedSource& out)
      : read_include_(read_include), out_(out) {
    // Reads files[0], so the caller must fill it before making the parser. With the main source on
    // the stack from the start, a chapter that includes it is caught as a cycle.
    if (read_include_) keys_.push_back(read_include_->Key(out_.files[0]));
  }

  // Include calls this again for a chapter. The line count and position are local, so the outer
  // file goes on where it stopped, while full_ is shared and ends the loops at every level.
  void ParseFile(int file, std::string_view text, int depth) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int line = 0;
    size_t pos = 0;
    while (pos < text.size() && !full_) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view raw = text.substr(pos, end - pos);
      pos = end + 1;
      ++line;
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      Line(SourcePlace{file, line, 1}, raw, depth);
    }
  }

  // Puts each name's record number in place, then checks every record's length.
  void Finish() {
    // These names came after the last record, so no record was ever pushed for them. The 0 passed
    // as record means "none".
    for (size_t i = pending_; i < out_.names.size(); ++i) {
      Error(out_.names[i].place,
            "@" + out_.names[i].name +
                " names no record: a name stands on the line before its record",
            "name-without-record", 0);
    }
    IndexNames();
    for (size_t i = 0; i < out_.records.size(); ++i) {
      Resolve(out_.records[i], static_cast<int>(i) + 1);
      // Has to follow Resolve: the digits of the jumps count towards the record's length.
      CheckLength(out_.records[i], static_cast<int>(i) + 1);
    }
  }

 private:
  // record -1: the record the next line of records gives.
  void Error(SourcePlace at, std::string message, std::string rule, int record = -1) {
    if (record < 0) record = static_cast<int>(out_.records.size()) + 1;
    out_.errors.push_back(
        {at.line, at.column, std::move(message), at.file, std::move(rule), record});
  }

  void Line(SourcePlace at, std::string_view raw, int depth) {
    // One buffer for every line: a line's characters are done with before the next is read.
    std::vector<char32_t>& chars = chars_;
    size_t bad = 0;
    if (!DecodeUtf8(raw, chars, bad)) {
      Error({at.file, at.line, static_cast<int>(bad) + 1}, "not valid UTF-8", "source-encoding");
      return;
    }
    while (!chars.empty() && IsBlank(chars.back())) chars.pop_back();
    // Only trailing blanks were dropped. Leading ones stay, so an indented "#" or "@" starts a
    // record, not a comment or a directive.
    if (chars.empty()) return;
    if (chars[0] == U'#') return Comment(at, chars);
    if (chars[0] == U'@') return Directive(at, chars, depth);
    // Stands after the comment and directive branches, so those lines may still follow the last
    // record allowed. Setting full_ makes this error appear once, not for each line that remains.
    if (out_.records.size() >= static_cast<size_t>(kMaxRecords)) {
      Error(at, "more than 32767 records", "too-many-records");
      full_ = true;
      return;
    }
    SourceRecord rec;
    // The result is ignored on purpose: a line with errors is still pushed, or every later record
    // would get a wrong number and bring further errors with it.
    LineParser(chars, at, out_).Parse(rec);
    rec.allowed = std::move(allowed_);
    rec.allow_place = allow_place_;
    allowed_.clear();
    out_.records.push_back(std::move(rec));
    // The record is already pushed, so its number is the size of the list. All names waiting since
    // the last record get it, so two "@name" lines in a row name the same record, and a "@5"
    // between a name and its record makes the name stand for record 5.
    for (; pending_ < out_.names.size(); ++pending_) {
      out_.names[pending_].record = static_cast<int>(out_.records.size());
    }
  }

  // A comment: "# lint-allow RULE ..." is kept for the next record, and a
  // script command in it is noted, for a record taken for a comment shifts
  // every record after it.
  void Comment(SourcePlace at, const std::vector<char32_t>& chars) {
    std::u32string_view rest(chars.data() + 1, chars.size() - 1);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.starts_with(kAllowWord)) {
      allow_place_ = at;
      return Allow(rest.substr(kAllowWord.size()));
    }
    for (size_t i = 1; i + 1 < chars.size(); ++i) {
      // Characters beyond ASCII are passed over before the cast, which would cut a code point
      // above U+FFFF down to some other character. Only the first command found in a comment is
      // noted.
      if (chars[i] != U'\\' || chars[i + 1] > 0x7F) continue;
      if (!runner::FindCommand(static_cast<char16_t>(chars[i + 1]))) continue;
      int record = static_cast<int>(out_.records.size()) + 1;
      out_.commented.push_back({{at.file, at.line, static_cast<int>(i) + 1}, record});
      return;
    }
  }

  // Blanks and commas both end a rule, and an empty one is dropped: in "a, b" the comma stores "a"
  // and the blank after it stores nothing. Rules from several lines add up until the next record
  // takes them.
  void Allow(std::u32string_view rules) {
    std::string rule;
    for (char32_t c : rules) {
      if (IsBlank(c) || c == U',') {
        if (!rule.empty()) allowed_.push_back(std::move(rule));
        rule.clear();
      } else {
        rule += EncodeUtf8(c);
      }
    }
    if (!rule.empty()) allowed_.push_back(std::move(rule));
  }

  // "@N", "@name" or "@include FILE".
  void Directive(SourcePlace at, const std::vector<char32_t>& chars, int depth) {
    std::u32string_view rest(chars.data() + 1, chars.size() - 1);
    if (rest.starts_with(kIncludeWord) &&
        (rest.size() == kIncludeWord.size() || IsBlank(rest[kIncludeWord.size()]))) {
      return Include(at, rest.substr(kIncludeWord.size()), depth);
    }
    if (!rest.empty() && !IsDigit(rest[0]) && IsName(rest)) return Name(at, rest);
    int n = RecordNumber(chars, at);
    if (n > 0) out_.records.resize(n - 1);
  }

  // Names are checked for doubles once all are known (see IndexNames).
  void Name(SourcePlace at, std::u32string_view name) {
    out_.names.push_back({EncodeUtf8(name), 0, at, 0});
  }

  // The names indexed for lookup; a name given again is reported where it is
  // given again, and only its first giving counts.
  void IndexNames() {
    // The keys are views into the strings of out_.names, so the index can be built only once no
    // more names will be added; growing that vector could move the strings. emplace keeps an entry
    // that is already there, which is why the first giving wins.
    by_name_.reserve(out_.names.size());
    for (size_t i = 0; i < out_.names.size(); ++i) {
      auto [it, added] = by_name_.emplace(out_.names[i].name, i);
      if (added) continue;
      const RecordName& again = out_.names[i];
      const SourcePlace& place = out_.names[it->second].place;
      Error(again.place,
            "the name " + again.name + " is given twice; it was first given at " +
                out_.Where(place.file, place.line, place.column),
            "duplicate-name", again.record);
    }
  }

  void Include(SourcePlace at, std::u32string_view rest, int depth) {
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    if (rest.size() >= 2 && rest.front() == U'"' && rest.back() == U'"')
      rest = rest.substr(1, rest.size() - 2);
    SourcePlace word{at.file, at.line, 2};
    if (rest.empty()) {
      return Error(word, "@include takes the file to read: @include chapter2.src",
                   "source-include");
    }
    if (!read_include_) {
      return Error(word,
                   "@include reads a file beside the source; this source was not read "
                   "from a file",
                   "source-include");
    }
    // The main source has depth 0, so a file at depth 16 is still read, but an include in it is
    // refused.
    if (depth >= kMaxIncludeDepth) {
      return Error(word, "includes nest more than " + std::to_string(kMaxIncludeDepth) + " deep",
                   "source-include");
    }
    IncludedFile file;
    std::string reason;
    if (!read_include_->Read(out_.files[at.file], EncodeUtf8(rest), file, reason)) {
      return Error(word, "cannot include " + EncodeUtf8(rest) + ": " + reason, "source-include");
    }
    // Compares resolved keys, not names, so a cycle through a differently spelled path is found.
    // Only files still open are on the stack; the same chapter may be included again once it has
    // been finished.
    for (const std::string& key : keys_) {
      if (key == file.key)
        return Error(word, file.shown + " is already being read: an include cycle",
                     "source-include");
    }
    // Each include gets an entry of its own, even for a file read before, since places refer to
    // files by index.
    out_.files.push_back(file.shown);
    keys_.push_back(file.key);
    ParseFile(static_cast<int>(out_.files.size()) - 1, file.text, depth + 1);
    keys_.pop_back();
  }

  // "@N": the next record's number. Returns 0 after reporting an error.
  int RecordNumber(const std::vector<char32_t>& chars, SourcePlace at) {
    std::string digits;
    for (size_t i = 1; i < chars.size(); ++i) {
      // At most seven digits are gathered, so the value always fits an int; an eighth character is
      // reported at its own column. A number that fits but is too large gets the range error
      // below.
      if (!IsDigit(chars[i]) || digits.size() > 6) {
        Error({at.file, at.line, static_cast<int>(i) + 1},
              "\"@\" takes a record number alone, a record name or include FILE; write {}@ for a "
              "record that begins with \"@\"",
              "source-directive");
        return 0;
      }
      digits += static_cast<char>(chars[i]);
    }
    int n = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), n);
    SourcePlace number{at.file, at.line, 2};
    int next = static_cast<int>(out_.records.size()) + 1;
    if (digits.empty() || n < 1 || n > kMaxRecords) {
      Error(number, "a record number runs from 1 to 32767", "source-directive");
      return 0;
    }
    if (n < next) {
      Error(number,
            "record " + std::to_string(n) + " comes too late: the next record is " +
                std::to_string(next),
            "source-directive");
      return 0;
    }
    return n;
  }

  RecordName* Lookup(std::string_view name) {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &out_.names[it->second];
  }

  // Puts the digits of each name in its place; uses stand in order, so each
  // moves the ones after it by its own digits.
  void Resolve(SourceRecord& rec, int record) {
    // For "\#{@a}\#{@b}" the stored bytes are "\#\#" with offsets 2 and 4. If a is record 12 and b
    // is 7, "12" goes in at 2 and shift becomes 2, so "7" goes in at 4 + 2 = 6, giving "\#12\#7".
    // An unknown name adds nothing and leaves shift as it was.
    uint32_t shift = 0;
    for (RecordNameUse& use : rec.uses) {
      use.offset += shift;
      RecordName* target = Lookup(use.name);
      if (!target) {
        Error(
            use.place,
            "no record is named " + use.name + "; name one with a line @" + use.name + " before it",
            "unknown-name", record);
        continue;
      }
      ++target->uses;
      char digits[8];
      auto [end, unused] = std::to_chars(digits, digits + sizeof digits, target->record);
      use.size = static_cast<uint32_t>(end - digits);
      rec.bytes.insert(use.offset, digits, use.size);
      // The columns get one entry per digit, all at the "{", so that they stay in step with the
      // bytes.
      rec.columns.insert(rec.columns.begin() + use.offset, use.size,
                         static_cast<uint32_t>(use.place.column));
      shift += use.size;
    }
  }

  void CheckLength(const SourceRecord& rec, int record) {
    if (rec.bytes.size() <= static_cast<size_t>(kMaxTextBytes)) return;
    // Index kMaxTextBytes, counted from 0, is the first byte over the limit. It exists because the
    // text is longer than that and columns has one entry per byte.
    Error({rec.file, rec.line, static_cast<int>(rec.columns[kMaxTextBytes])},
          "record " + std::to_string(record) + " is " + std::to_string(rec.bytes.size()) +
              " bytes long; a record holds at most 254 (byte 255 comes from here)",
          "record-too-long", record);
  }

  const IncludeReader* read_include_;
  ParsedSource& out_;
  std::vector<std::string> keys_;     // of the included files being read
  size_t pending_ = 0;                // names from here on wait for their record
  std::vector<std::string> allowed_;  // rules the next record may break
  SourcePlace allow_place_;
  bool full_ = false;
  std::vector<char32_t> chars_;
  // Each name's index into out_.names; the keys are views into out_.names.
  std::unordered_map<std::string_view, size_t> by_name_;
};

}  // namespace

// An index outside files gives an empty name, so the place reads ":3:1" and nothing is read out of
// range.
std::string ParsedSource::Where(int file, int line, int column) const {
  std::string name = file >= 0 && file < static_cast<int>(files.size()) ? files[file] : "";
  return name + ':' + std::to_string(line) + ':' + std::to_string(column);
}

// Several names may stand for one record; the one given first is returned, and null when there is
// none.
const RecordName* ParsedSource::NameOf(int record) const {
  for (const RecordName& n : names) {
    if (n.record == record) return &n;
  }
  return nullptr;
}

// For a name given twice this returns the first giving, the same one the jumps were resolved to.
const RecordName* ParsedSource::Find(std::string_view name) const {
  for (const RecordName& n : names) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

ParsedSource ParseSource(std::string_view source, const std::string& file_name,
                         const IncludeReader* read_include) {
  ParsedSource out;
  // Must come before the parser is made, since its constructor asks the reader for the key of
  // files[0].
  out.files.push_back(file_name);
  SourceParser parser(read_include, out);
  parser.ParseFile(0, source, 0);
  parser.Finish();
  return out;
}

}  // namespace tsuzuri::kit
