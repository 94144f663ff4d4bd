// SPDX-License-Identifier: MIT
// Records back to source: every record's text bytes survive packing the result.

#include <string_view>

#include "kit/cp932_chars.h"
#include "kit/jump_scan.h"
#include "kit/source_format.h"
#include "kit/utf8.h"

namespace tsuzuri::kit {

namespace {

void PutRaw(std::string& line, std::string& pending_raw) {
  if (pending_raw.empty()) return;
  line += "{x";
  static const char kHex[] = "0123456789ABCDEF";
  for (unsigned char b : pending_raw) {
    line += kHex[b >> 4];
    line += kHex[b & 15];
  }
  line += '}';
  pending_raw.clear();
}

// A jump written by name: where its digits stand and the record they name.
struct NamedJump {
  uint32_t offset = 0;
  uint32_t size = 0;
  int target = 0;
};

// Jumps whose digits pack writes back the same from a name: digits without a
// leading zero, naming a record the file holds.
std::vector<NamedJump> JumpsToName(std::string_view text, size_t record_count) {
  std::vector<NamedJump> named;
  for (const JumpDigits& jump : FindJumps(text)) {
    if (jump.size == 0 || text[jump.offset] == '0') continue;
    if (jump.target < 1 || static_cast<size_t>(jump.target) > record_count) continue;
    named.push_back({jump.offset, jump.size, jump.target});
  }
  return named;
}

// Where the run of spaces and tabs that ends a record begins.
size_t TrailingBlanksFrom(const std::vector<Cp932Char>& chars) {
  size_t from = chars.size();
  while (from > 0 && chars[from - 1].exact &&
         (chars[from - 1].ch == u' ' || chars[from - 1].ch == u'\t')) {
    --from;
  }
  return from;
}

// Bytes written as they stand, in a {x..} escape: what CP932 does not
// decode, and control characters other than tab and line breaks.
bool KeptRaw(const Cp932Char& c) {
  bool control = c.ch < 0x20 && c.ch != u'\t' && c.ch != u'\r' && c.ch != u'\n';
  return !c.exact || control || c.ch == 0x7F;
}

// A character as the source line writes it; trailing blanks are escaped so
// that no editor drops them.
std::string SourceChar(char16_t ch, bool trailing) {
  if (trailing) return ch == u' ' ? "{sp}" : "{tab}";
  if (ch == u'{') return "{{";
  if (ch == u'\r') return "{cr}";
  if (ch == u'\n') return "{lf}";
  return EncodeUtf8(ch);
}

std::string RecordLine(std::string_view text, const std::vector<NamedJump>& jumps) {
  std::vector<Cp932Char> chars = SplitCp932(text);
  size_t trailing_from = TrailingBlanksFrom(chars);
  std::string line;
  std::string raw;
  size_t next_jump = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const Cp932Char& c = chars[i];
    if (next_jump < jumps.size() && c.offset == jumps[next_jump].offset) {
      PutRaw(line, raw);
      line += "{@" + UnpackedName(jumps[next_jump].target) + "}";
      while (i + 1 < chars.size() && chars[i + 1].offset < c.offset + jumps[next_jump].size) ++i;
      ++next_jump;
      continue;
    }
    if (KeptRaw(c)) {
      raw.append(text.substr(c.offset, c.size));
      continue;
    }
    PutRaw(line, raw);
    line += SourceChar(c.ch, i >= trailing_from);
  }
  PutRaw(line, raw);
  if (line.empty() || line[0] == '#' || line[0] == '@') line.insert(0, "{}");
  return line;
}

// The line a record is written as; the end-marker record as the escape that stands for it.
std::string TextLine(const RawRecord& rec, const std::vector<NamedJump>& jumps) {
  std::string_view text = rec.text;
  if (!text.starts_with(kEndMarkerText)) return RecordLine(text, jumps);
  std::vector<NamedJump> rest_jumps = jumps;
  for (NamedJump& jump : rest_jumps) jump.offset -= static_cast<uint32_t>(kEndMarkerText.size());
  std::string_view rest = text.substr(kEndMarkerText.size());
  return rest.empty() ? "{end}" : "{end}" + RecordLine(rest, rest_jumps);
}

bool IsPlainEmpty(const RawRecord& rec) { return rec.text.empty() && rec.damage == Damage::kNone; }

}  // namespace

std::string UnpackedName(int record) { return "r" + std::to_string(record); }

namespace {

std::string SourceHeading(const std::string& file_name, size_t record_count) {
  // A line break in the file's name would end the comment and start a record.
  std::string shown_name = file_name;
  for (char& c : shown_name) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "# tsuzuri story source, unpacked from " + shown_name + " (" +
         std::to_string(record_count) + " records)\n";
}

// Each record's jumps to write by name, and which records they name.
void NameJumps(const std::vector<RawRecord>& records, std::vector<std::vector<NamedJump>>& jumps,
               std::vector<bool>& targeted) {
  for (size_t i = 0; i < records.size(); ++i) {
    jumps[i] = JumpsToName(records[i].text, records.size());
    for (const NamedJump& jump : jumps[i]) targeted[jump.target - 1] = true;
  }
}

}  // namespace

std::string UnpackToSource(const std::vector<RawRecord>& records, const std::string& file_name,
                           std::vector<UnpackNote>& notes, JumpNames names) {
  std::string out = SourceHeading(file_name, records.size());
  std::vector<std::vector<NamedJump>> jumps(records.size());
  std::vector<bool> targeted(records.size(), false);
  if (names == JumpNames::kNamed) NameJumps(records, jumps, targeted);
  size_t i = 0;
  while (i < records.size()) {
    // A run of three or more empty records that no jump names is written as a gap.
    size_t run = i;
    while (run < records.size() && IsPlainEmpty(records[run]) && !targeted[run]) ++run;
    if (run - i >= 3) {
      if (run == records.size()) --run;
      out += "\n@" + std::to_string(run + 1) + "\n";
      i = run;
    }
    const RawRecord& rec = records[i];
    if (rec.damage != Damage::kNone) {
      notes.push_back({rec.number, DamageText(rec)});
      out += "# record " + std::to_string(rec.number) + " is damaged: " + DamageText(rec) + "\n";
    }
    if (targeted[i]) out += "@" + UnpackedName(static_cast<int>(i) + 1) + "\n";
    out += TextLine(rec, jumps[i]) + '\n';
    ++i;
  }
  return out;
}

}  // namespace tsuzuri::kit
