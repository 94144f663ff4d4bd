// SPDX-License-Identifier: MIT
// The story source format: every kind of record survives unpack then pack
// byte for byte, and pack refuses what cannot be stored, saying where.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/record_image.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {
namespace {

// Checks the text form of records in both directions through tables of cases. Round trips start
// from raw CP932 bytes, go through UnpackToSource and ParseSource and must end in the same bytes,
// with the readable line in between checked where one is given. Refusals start from source text
// and must name the first error's line and column. Damaged images go through SplitRecords first,
// and whatever text survives must still unpack to a source that parses.
struct RoundTripCase {
  const char* name;
  std::string bytes;        // the record's text in CP932
  std::string source_line;  // what unpack writes for it ("" to skip the check)
};

// The text that {end} stands for in a source. Unpack writes the escape only where a record begins
// with it; later in a record the text stays as it is.
std::string Marker() { return "--- This End Of REC. --- By Q-VORN!"; }

// Escapes appear only where plain text would be lost or misread. Trailing blanks become {sp} and
// {tab} because the parser drops them at a line's end, while inner ones stay. {} marks an empty
// record and shields a leading # or @. Bytes that would not convert back to themselves become
// {x..}: ED 40 decodes to a character that packs to other bytes, so it is kept raw.
std::vector<RoundTripCase> RoundTripCases() {
  return {
      {"plain", "abc", "abc"},
      {"japanese", "\x91\x49\x91\xF0", "選択"},
      {"script commands stay readable", "\\N\\P\\#12\\[5=AB]\\!AB?3,a,b,",
       "\\N\\P\\#12\\[5=AB]\\!AB?3,a,b,"},
      {"lone backslash at the end", "x\\", "x\\"},
      {"carriage return and line feed", "a\rb\nc\r\n", "a{cr}b{lf}c{cr}{lf}"},
      {"empty record", "", "{}"},
      {"trailing spaces and tab", "a  \t", "a{sp}{sp}{tab}"},
      {"inner spaces and tab kept as they are", "a  b\tc", "a  b\tc"},
      {"only spaces", "   ", "{sp}{sp}{sp}"},
      {"leading hash is not a comment", "#1", "{}#1"},
      {"leading at-sign is not a number", "@12", "{}@12"},
      {"brace doubled", "{x}", "{{x}"},
      {"trace letter (half-width katakana)", "\\\xC3go", "\\ﾃgo"},
      {"undecodable single bytes", "\x80\xA0\xFD\xFE\xFF", "{x80A0FDFEFF}"},
      {"lead byte cut off at the end", "a\x81", "a{x81}"},
      {"lead byte before a bad trail keeps the trail", "\x81\x20x", "{x81} x"},
      {"a backslash can be a trail byte", "\x81\\N", "―N"},
      {"duplicate codes need raw bytes", "\xFA\x4A\xED\x40\x87\x54", "{xFA4AED40}Ⅰ"},
      {"control bytes", std::string("a\0b\x7F", 4), "a{x00}b{x7F}"},
      {"end marker", Marker(), "{end}"},
      {"end marker with more text", Marker() + "xyz", "{end}xyz"},
      {"end marker after text stays text", "a" + Marker(), "a" + Marker()},
      {"full record of 254 bytes", std::string(254, 'z'), std::string(254, 'z')},
      {"127 double-byte characters",
       [] {
         std::string s;
         // 127 characters of two bytes each fill the 254 bytes exactly, so a limit counted in
         // characters would not be tested by this.
         for (int i = 0; i < 127; ++i) s += "\x82\xA0";
         return s;
       }(),
       ""},
  };
}

TEST(SourceFormat, EveryKindOfRecordRoundTrips) {
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.name);
    RawRecord rec;
    rec.number = 1;
    // The field must agree with the text size, or the record would count as damaged and leave a
    // note.
    rec.length_field = static_cast<int>(c.bytes.size());
    rec.text = c.bytes;
    std::vector<UnpackNote> notes;
    std::string source = UnpackToSource({rec}, "msg.txt", notes);
    EXPECT_TRUE(notes.empty());
    if (!c.source_line.empty()) {
      // The line breaks on both sides make this match a whole line, not part of a longer one.
      EXPECT_NE(source.find("\n" + c.source_line + "\n"), std::string::npos) << source;
    }
    ParsedSource parsed = ParseSource(source);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    ASSERT_EQ(parsed.records.size(), 1u) << source;
    EXPECT_EQ(parsed.records[0].bytes, c.bytes) << source;
  }
}

TEST(SourceFormat, WholeFileRoundTripsWithGapsAndTrailingEmptyRecords) {
  // Ten records: four empty ones lie between "one" and record 6, and four more end the file.
  std::vector<std::string> texts = {"one", "", "", "", "", "six\\#1", "", "", "", ""};
  std::string image = JoinRecords(texts);
  ASSERT_EQ(image.size(), texts.size() * 256);
  std::vector<UnpackNote> notes;
  std::string source = UnpackToSource(SplitRecords(image), "msg.txt", notes);
  // The gap is written as a record number instead of four lines of {}.
  EXPECT_NE(source.find("\n@6\nsix"), std::string::npos) << source;
  ParsedSource parsed = ParseSource(source);
  ASSERT_TRUE(parsed.errors.empty());
  std::vector<std::string> back;
  for (const SourceRecord& rec : parsed.records) back.push_back(rec.bytes);
  // If the empty records at the end were dropped, the rebuilt image would be shorter than the
  // original.
  EXPECT_EQ(JoinRecords(back), image);
}

TEST(SourceFormat, FileNameWithALineBreakStaysInTheComment) {
  std::vector<UnpackNote> notes;
  // The file name goes into a comment at the top of the source. A raw line break in it would turn
  // "evil" into a record, giving two records instead of one.
  std::string source = UnpackToSource(SplitRecords(JoinRecords({"a"})), "x\nevil", notes);
  ParsedSource parsed = ParseSource(source);
  ASSERT_EQ(parsed.records.size(), 1u) << source;
  EXPECT_EQ(parsed.records[0].bytes, "a");
}

TEST(SourceFormat, UnusedBytesAreWrittenAsZero) {
  std::string image = JoinRecords({"ab"});
  EXPECT_EQ(image.substr(0, 4), std::string("\x02\x00"
                                            "ab",
                                            4));
  // Two length bytes, two text bytes and 252 zeros make up the 256.
  EXPECT_EQ(image.substr(4), std::string(252, '\0'));
}

TEST(SourceFormat, SourceConveniences) {
  // Covers a byte order mark, CRLF line ends, dropped trailing blanks and a blank line that makes
  // no record. The last line opens with a tab, so its # starts no comment.
  ParsedSource parsed = ParseSource(
      "\xEF\xBB\xBF# a comment\r\n"
      "first   \r\n"
      "\n"
      "@3\n"
      "third{end}\n"
      "\t# not a comment: leading blanks belong to the record\n");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
  ASSERT_EQ(parsed.records.size(), 4u);
  EXPECT_EQ(parsed.records[0].bytes, "first");
  EXPECT_EQ(parsed.records[0].line, 2);
  EXPECT_EQ(parsed.records[1].bytes, "");
  EXPECT_EQ(parsed.records[1].line, 0);
  EXPECT_EQ(parsed.records[2].bytes, "third" + Marker());
  EXPECT_EQ(parsed.records[3].bytes, "\t# not a comment: leading blanks belong to the record");
}

TEST(SourceFormat, ColumnsPointIntoTheSourceLine) {
  ParsedSource parsed = ParseSource("あ{x80}b\n");
  ASSERT_EQ(parsed.records.size(), 1u);
  // One entry for each packed byte, giving the column its source character starts at. あ packs to
  // two bytes, both from column 1; {x80} is one byte from column 2 and takes five columns, so b is
  // at 7. Columns count characters, not UTF-8 bytes.
  EXPECT_EQ(parsed.records[0].columns, (std::vector<uint32_t>{1, 1, 2, 7}));
}

struct RefusalCase {
  const char* name;
  std::string source;
  int line;
  int column;
  const char* message_part;
};

TEST(SourceFormat, RefusalsNameLineAndColumn) {
  // The letters take columns 1 to 251, so the second あ is at column 253 and holds bytes 254 and
  // 255. The error points at the character that does not fit, not at the byte number.
  std::string long_line = std::string(251, 'a') + "ああ";  // byte 255 is in the second あ
  // The column is where the trouble starts: the opening brace of a bad escape, the first digit of
  // a bad record number, or the blank after @12. Numbers may only go forward, so after two records
  // @2 is refused and 3 is the lowest allowed.
  std::vector<RefusalCase> cases = {
      {"record over 254 bytes", "ok\n" + long_line + "\n", 2, 253, "is 255 bytes"},
      {"byte count is given", std::string(300, 'a') + "\n", 1, 255, "300 bytes"},
      {"character CP932 lacks", "ab😀\n", 1, 3, "U+1F600"},
      {"character CP932 stores as something else", "a¥\n", 1, 2, "U+00A5"},
      {"a yen sign meant as the backslash", "a¥P\n", 1, 2,
       "for the script's backslash write \\ (a Japanese font shows it as ¥)"},
      {"unknown escape", "x{bell}\n", 1, 2, "unknown escape {bell}"},
      {"unclosed escape", "ab{cr\n", 1, 3, "closing \"}\""},
      {"odd hex digits", "{x812}\n", 1, 1, "two hexadecimal digits"},
      {"not hex", "{xZZ}\n", 1, 1, "hexadecimal"},
      {"record number with text", "@12 go\n", 1, 4, "record number alone"},
      {"record number zero", "@0\n", 1, 2, "1 to 32767"},
      {"record number too big", "@32768\n", 1, 2, "1 to 32767"},
      {"record number going back", "a\nb\n@2\n", 3, 2, "next record is 3"},
      {"invalid UTF-8", "ab\xC3(\n", 1, 3, "UTF-8"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedSource parsed = ParseSource(c.source);
    ASSERT_FALSE(parsed.errors.empty());
    // Only the first error is compared; a source may give more.
    EXPECT_EQ(parsed.errors[0].line, c.line);
    EXPECT_EQ(parsed.errors[0].column, c.column);
    EXPECT_NE(parsed.errors[0].message.find(c.message_part), std::string::npos)
        << parsed.errors[0].message;
  }
}

struct DamageCase {
  const char* name;
  std::string image;
  std::string text;  // what unpack keeps
  Damage damage;
};

TEST(RecordImage, DamagedRecordsKeepTheBytesThatAreThere) {
  // The length field is little-endian: 0x2C + 0x01 * 256 = 300. Only 254 bytes can follow it in a
  // record, so those are kept.
  std::string past = std::string("\x2C\x01", 2) + std::string(254, 'q');  // length 300
  std::string cut = std::string("\x0A\x00", 2) + "abc";                   // 10 claimed, 3 there
  // In the last row the text is complete and only the padding is gone; the record still counts as
  // truncated, since it holds 4 bytes of 256.
  std::vector<DamageCase> cases = {
      {"length field past the record", past, std::string(254, 'q'), Damage::kLengthPastRecord},
      {"last record cut short", cut, "abc", Damage::kTruncated},
      {"a single byte left", std::string("\x05", 1), "", Damage::kTruncated},
      {"text whole, unused bytes cut",
       std::string("\x02\x00"
                   "ab",
                   4),
       "ab", Damage::kTruncated},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A sound record comes first, to show that damage in one record does not spread to its
    // neighbour.
    std::string image = JoinRecords({"ok"}) + c.image;
    std::vector<RawRecord> records = SplitRecords(image);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].damage, Damage::kNone);
    EXPECT_EQ(records[1].damage, c.damage);
    EXPECT_EQ(records[1].text, c.text);
    // held counts the bytes present with the length field included: 5 for the record cut after
    // "abc", 1 for the lone byte.
    EXPECT_EQ(records[1].held, static_cast<int>(c.image.size()));
    std::vector<UnpackNote> notes;
    std::string source = UnpackToSource(records, "msg.txt", notes);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].record, 2);
    ParsedSource parsed = ParseSource(source);
    ASSERT_TRUE(parsed.errors.empty());
    ASSERT_EQ(parsed.records.size(), 2u);
    // The note on the damage must not get into the text: once parsed, the record holds just the
    // bytes that were kept.
    EXPECT_EQ(parsed.records[1].bytes, c.text);
  }
}

}  // namespace
}  // namespace tsuzuri::kit
