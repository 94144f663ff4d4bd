// SPDX-License-Identifier: MIT
#include "kit/source_format.h"

#include <charconv>
#include <cstdio>

#include "kit/cp932_chars.h"
#include "kit/utf8.h"

namespace tsuzuri::kit {

namespace {

// Converts story source text into CP932 records and back. Parsing goes line by line: line endings
// and trailing blanks come off, comments are skipped, and a LineParser turns what is left into
// bytes plus the source column of each byte. Errors gather in the ParsedSource being built, so one
// pass can report several faulty lines. The number of records stored so far decides the next
// record's number, which is why records are appended strictly in order. Unpacking mirrors the
// parser: text that parsing would drop or take for syntax is written as an escape.
constexpr std::string_view kEndMarkerText = "--- This End Of REC. --- By Q-VORN!";

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// Pads to four digits, so A5 becomes U+00A5. Even eight hexadecimal digits with the prefix and the
// closing zero take 11 of the 16 bytes.
std::string CodePointName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// Returns 0 to 15, or -1 for any other character, which RawBytes turns into an error.
int HexValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  return -1;
}

// Holds references to the characters and to the result, so both must outlive it. It appends to the
// result's errors but leaves storing the record to the caller.
class LineParser {
 public:
  LineParser(const std::vector<char32_t>& chars, int line, ParsedSource& out)
      : chars_(chars), line_(line), out_(out) {}

  // The record text of one line; false when an error was reported.
  bool Parse(SourceRecord& rec) {
    rec.line = line_;
    rec_ = &rec;
    // CP932 takes at most two bytes per character, so plain text fits without growing; the text of
    // {end} is longer than its escape and may still make the buffers grow.
    rec.bytes.reserve(chars_.size() * 2);
    rec.columns.reserve(chars_.size() * 2);
    size_t i = 0;
    bool ok = true;
    while (i < chars_.size()) {
      if (chars_[i] != U'{') {
        // Put stands before ok in the condition so that it runs even after a failure, and every
        // unstorable character up to a faulty escape is reported. A faulty escape ends the line
        // instead, since where the text resumes is then unclear.
        ok = Put(chars_[i], i) && ok;
        ++i;
        continue;
      }
      size_t next = 0;
      if (!Escape(i, next)) return false;
      i = next;
    }
    return ok && CheckLength();
  }

 private:
  void Error(size_t index, std::string message) {
    out_.errors.push_back({line_, static_cast<int>(index) + 1, std::move(message)});
  }

  // Keeps bytes and columns the same length, which CheckLength and StoryInput::SourcePosition
  // index by. All bytes of one character or escape share the column where it starts: a{x81 5F}b
  // gives four bytes with columns 1, 2, 2, 10.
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
      } else {
        message += "; write the bytes as {x..} if you mean them";
      }
      Error(index, std::move(message));
      return false;
    }
    Bytes(bytes, index);
    return true;
  }

  // The escape at index (a "{"); next is set past it.
  bool Escape(size_t index, size_t& next) {
    if (index + 1 < chars_.size() && chars_[index + 1] == U'{') {
      Bytes("{", index);
      next = index + 2;
      return true;
    }
    size_t close = index + 1;
    while (close < chars_.size() && chars_[close] != U'}') ++close;
    if (close >= chars_.size()) {
      Error(index, "\"{\" without its closing \"}\"; write {{ for a \"{\"");
      return false;
    }
    std::u32string name(chars_.begin() + index + 1, chars_.begin() + close);
    next = close + 1;
    // {} adds no bytes but still moves past itself. That lets a line hold an empty record, or
    // start with # or @ as text, since ParseSource looks at the first character of the line before
    // escapes are read.
    if (name.empty()) return true;
    if (name == U"cr") return Bytes("\r", index), true;
    if (name == U"lf") return Bytes("\n", index), true;
    if (name == U"tab") return Bytes("\t", index), true;
    if (name == U"sp") return Bytes(" ", index), true;
    if (name == U"end") return Bytes(kEndMarkerText, index), true;
    if (name[0] == U'x') return RawBytes(name.substr(1), index);
    Error(index, "unknown escape {" + EncodeUtf8(name) +
                     "}; the escapes are {{ {} {cr} {lf} {tab} {sp} {end} {xHH}");
    return false;
  }

  // Pairs up digits, with high holding the first of a pair or -1 between pairs: for 81, high
  // becomes 8, then 8 * 16 + 1 gives 129. Spaces are skipped even inside a pair. A leftover digit
  // or no digits at all is an error, and nothing reaches the record until the whole escape is
  // valid.
  bool RawBytes(std::u32string_view hex, size_t index) {
    std::string bytes;
    int high = -1;
    for (char32_t c : hex) {
      if (c == U' ') continue;
      int v = HexValue(c);
      if (v < 0) {
        Error(index, "a raw-byte escape {x..} holds hexadecimal digits and spaces only");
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
      Error(index, "a raw-byte escape {x..} needs two hexadecimal digits per byte");
      return false;
    }
    Bytes(bytes, index);
    return true;
  }

  // Runs after the whole line is converted, as the limit counts bytes and not characters. The
  // record is not stored yet, so its number is the stored count plus one. Columns has an entry for
  // each byte, so the index of the first byte over the limit exists here.
  bool CheckLength() {
    if (rec_->bytes.size() <= static_cast<size_t>(kMaxTextBytes)) return true;
    int record = static_cast<int>(out_.records.size()) + 1;
    out_.errors.push_back(
        {line_, static_cast<int>(rec_->columns[kMaxTextBytes]),
         "record " + std::to_string(record) + " is " + std::to_string(rec_->bytes.size()) +
             " bytes long; a record holds at most 254 (byte 255 comes from here)"});
    return false;
  }

  const std::vector<char32_t>& chars_;
  int line_;
  ParsedSource& out_;
  SourceRecord* rec_ = nullptr;
};

// "@N": the next record's number. Returns 0 after reporting an error.
int RecordNumber(const std::vector<char32_t>& chars, int line, int next, ParsedSource& out) {
  std::string digits;
  for (size_t i = 1; i < chars.size(); ++i) {
    // Stops at an eighth digit, so the number is at most 9999999 and cannot overflow the int it is
    // read into.
    if (chars[i] < U'0' || chars[i] > U'9' || digits.size() > 6) {
      out.errors.push_back({line, static_cast<int>(i) + 1,
                            "\"@\" takes a record number alone; write {}@ for a record that "
                            "begins with \"@\""});
      return 0;
    }
    digits += static_cast<char>(chars[i]);
  }
  int n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || n < 1 || n > kMaxRecords) {
    out.errors.push_back({line, 2, "a record number runs from 1 to 32767"});
    return 0;
  }
  // A number equal to next is allowed and skips nothing. Smaller ones are refused, because the
  // resize in ParseSource would then delete records already read.
  if (n < next) {
    out.errors.push_back({line, 2,
                          "record " + std::to_string(n) + " comes too late: the next record is " +
                              std::to_string(next)});
    return 0;
  }
  return n;
}

}  // namespace

// Never throws away a record because of an error inside it, so callers must look at errors before
// using records. An empty source gives no records and no errors.
ParsedSource ParseSource(std::string_view source) {
  ParsedSource out;
  // The byte order mark is removed before the first line is cut, so it neither shifts columns nor
  // hides a # or @ at the start.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  int line = 0;
  size_t pos = 0;
  while (pos < source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::vector<char32_t> chars;
    size_t bad = 0;
    if (!DecodeUtf8(raw, chars, bad)) {
      out.errors.push_back({line, static_cast<int>(bad) + 1, "not valid UTF-8"});
      continue;
    }
    while (!chars.empty() && IsBlank(chars.back())) chars.pop_back();
    if (chars.empty() || chars[0] == U'#') continue;
    int next = static_cast<int>(out.records.size()) + 1;
    if (chars[0] == U'@') {
      int n = RecordNumber(chars, line, next, out);
      // Fills the gap with empty records whose line is 0. With 2 records stored, @5 resizes to 4
      // and the next text line becomes record 5.
      if (n > 0) out.records.resize(n - 1);
      continue;
    }
    if (next > kMaxRecords) {
      out.errors.push_back({line, 1, "more than 32767 records"});
      break;
    }
    SourceRecord rec;
    LineParser(chars, line, out).Parse(rec);
    // Stored even when Parse failed, so that the following lines keep their record numbers in
    // later messages and in @N checks.
    out.records.push_back(std::move(rec));
  }
  return out;
}

namespace {

void PutRaw(std::string& line, std::string& pending_raw) {
  if (pending_raw.empty()) return;
  line += "{x";
  static const char kHex[] = "0123456789ABCDEF";
  // The bytes are read as unsigned, since a negative char would index outside the digit table.
  // Neighbouring raw bytes share one escape: 81 and 5F become {x815F}.
  for (unsigned char b : pending_raw) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
  line += '}';
  pending_raw.clear();
}

// Writes one record's text as a line that ParseSource reads back to the same bytes. Characters
// that are not exact, and control characters without an escape of their own, are collected in raw
// as their original bytes and flushed before the next readable character, which keeps the order.
std::string RecordLine(const std::string& text) {
  std::vector<Cp932Char> chars = SplitCp932(text);
  size_t trailing_from = chars.size();
  // Finds where the closing blanks start, because the parser would drop them. A text of a and two
  // spaces becomes a{sp}{sp}, while blanks further in stay as they are.
  while (trailing_from > 0 && chars[trailing_from - 1].exact &&
         (chars[trailing_from - 1].ch == u' ' || chars[trailing_from - 1].ch == u'\t')) {
    --trailing_from;
  }
  std::string line;
  std::string raw;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Cp932Char& c = chars[i];
    bool control = c.ch < 0x20 && c.ch != u'\t' && c.ch != u'\r' && c.ch != u'\n';
    if (!c.exact || control || c.ch == 0x7F) {
      raw.append(text, c.offset, c.size);
      continue;
    }
    PutRaw(line, raw);
    if (i >= trailing_from) {
      line += c.ch == u' ' ? "{sp}" : "{tab}";
    } else if (c.ch == u'{') {
      line += "{{";
    } else if (c.ch == u'\r') {
      line += "{cr}";
    } else if (c.ch == u'\n') {
      line += "{lf}";
    } else {
      line += EncodeUtf8(c.ch);
    }
  }
  PutRaw(line, raw);
  // An empty line would be skipped, and a first # or @ would make it a comment or a record number.
  if (line.empty() || line[0] == '#' || line[0] == '@') line.insert(0, "{}");
  return line;
}

}  // namespace

std::string UnpackToSource(const std::vector<RawRecord>& records, const std::string& file_name,
                           std::vector<UnpackNote>& notes) {
  // A line break in the file's name would end the comment and start a record.
  std::string shown_name = file_name;
  for (char& c : shown_name) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  std::string out = "# tsuzuri story source, unpacked from " + shown_name + " (" +
                    std::to_string(records.size()) + " records)\n";
  size_t i = 0;
  while (i < records.size()) {
    // A run of three or more empty records is written as a gap.
    size_t run = i;
    while (run < records.size() && records[run].text.empty() &&
           records[run].damage == Damage::kNone) {
      ++run;
    }
    if (run - i >= 3) {
      // Steps back when the empty records reach the end, so that records[i] below exists and the
      // last one is written out. With 8 records of which 4 to 8 are empty, run goes from 8 to 7,
      // giving @8 and then {} for record 8.
      if (run == records.size()) --run;
      out += "\n@" + std::to_string(run + 1) + "\n";
      i = run;
    }
    const RawRecord& rec = records[i];
    if (rec.damage != Damage::kNone) {
      notes.push_back({rec.number, DamageText(rec)});
      out += "# record " + std::to_string(rec.number) + " is damaged: " + DamageText(rec) + "\n";
    }
    // The end-marker record is written as the escape that stands for it.
    if (std::string_view(rec.text).starts_with(kEndMarkerText)) {
      std::string rest = rec.text.substr(kEndMarkerText.size());
      out += "{end}";
      if (!rest.empty()) out += RecordLine(rest);
    } else {
      out += RecordLine(rec.text);
    }
    out += '\n';
    ++i;
  }
  return out;
}

}  // namespace tsuzuri::kit
