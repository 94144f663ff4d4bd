// SPDX-License-Identifier: MIT
// Record names in the story source: pack puts each named record's number in
// place, unpack names the records jumps reach and still packs back byte for
// byte, and a record inserted before named ones moves no jump off its text.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/jump_scan.h"
#include "kit/record_image.h"
#include "kit/source_files.h"
#include "kit/source_format.h"
#include "support/story_generator.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

namespace fs = std::filesystem;

// Drives ParseSource and UnpackToSource against each other and compares the results as record
// bytes. Fixed tables pin the number a name becomes and the place a refusal is reported at. Random
// and stored stories then go through ExpectInsertionKeepsJumps, which unpacks an image with names,
// parses it again, inserts a record at the top and checks where each jump leads. Texts and
// Unpacked are the two ends of that round trip: one reduces a parsed source to its records, the
// other turns an image back into source.
std::vector<std::string> Texts(const ParsedSource& parsed) {
  std::vector<std::string> texts;
  for (const SourceRecord& rec : parsed.records) texts.push_back(rec.bytes);
  return texts;
}

// The unpacker's notes are dropped, since these tests judge the source text alone.
std::string Unpacked(const std::string& image, JumpNames names = JumpNames::kNamed) {
  std::vector<UnpackNote> notes;
  return UnpackToSource(SplitRecords(image), "msg.txt", notes, names);
}

// records is the complete list expected, with the records a gap skips as empty strings.
struct PackCase {
  const char* name;
  std::string source;
  std::vector<std::string> records;
};

// The whole list is compared, so a name line that took up a record of its own would show: "@top"
// followed by "x\#{@top}" must give the single record "x\#1".
TEST(RecordNames, PackPutsTheNamedRecordsNumberInPlace) {
  std::vector<PackCase> cases = {
      {"a name used before it is given", "\\#{@end}\n@end\n\\E\n", {"\\#2", "\\E"}},
      {"a name used after it is given", "@top\nx\\#{@top}\n", {"x\\#1"}},
      {"a name after a gap", "\\#{@far}\n@20\n@far\nfar\n",
       [] {
         // The line @20 makes the next record number 20, so index 0 holds the jump, index 19 the
         // text, and records 2 to 19 stay empty.
         std::vector<std::string> r(20);
         r[0] = "\\#20";
         r[19] = "far";
         return r;
       }()},
      {"a name before a gap line", "\\#{@far}\n@far\n@5\nfar\n", {"\\#5", "", "", "", "far"}},
      {"a conditional's branches and a choice's bodies",
       "@a\n\\!AB?1,\\#{@b},\\#{@a},\n@b\n\\?%x,%y@(\\#{@a})@(\\#{@b})@\n",
       {"\\!AB?1,\\#2,\\#1,", "\\?%x,%y@(\\#1)@(\\#2)@"}},
      {"numbers still work beside names", "@a\n\\#2\n\\#{@a}\\#1\n", {"\\#2", "\\#1\\#1"}},
      {"a Japanese name", "@洞窟\n\\#{@洞窟}\n", {"\\#1"}},
      {"two names for one record", "@a\n@b\n\\#{@a}\\#{@b}\n", {"\\#1\\#1"}},
      {"record text that looks like a name stays text",
       "{}@a\n{{@a}\n\\#x{{@a}\n",
       {"@a", "{@a}", "\\#x{@a}"}},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedSource parsed = ParseSource(c.source);
    // The message is built only when the assertion fails, so errors[0] is not touched on an empty
    // list.
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    EXPECT_EQ(Texts(parsed), c.records);
  }
}

// line and column count from 1 and mark where the refused part starts: in "\#{@nowhere}" that is
// column 3, the brace after the two characters of the command. For a name given twice it is the
// second giving, and the message points back to the first.
struct RefusalCase {
  const char* name;
  std::string source;
  int line;
  int column;
  const char* rule;
  const char* message_part;
};

TEST(RecordNames, PackRefusesWhatItCannotResolveSayingWhere) {
  std::vector<RefusalCase> cases = {
      {"an unknown name", "a\n\\#{@nowhere}\n", 2, 3, "unknown-name", "no record is named nowhere"},
      {"a name given twice", "@a\nx\n@a\ny\\#{@a}\n", 3, 1, "duplicate-name", "story.src:1:1"},
      {"a name with no record after it", "x\\#{@a}\n@a\n", 2, 1, "name-without-record",
       "names no record"},
      {"a name that is not after a jump", "x{@a}\n@a\ny\n", 1, 2, "source-escape", "write \\#{@a}"},
      {"a name with a blank", "\\#{@a b}\n", 1, 3, "source-escape", "record name is letters"},
      {"a name starting with a digit", "\\#{@1a}\n", 1, 3, "source-escape",
       "does not start with a digit"},
      {"an include without a file to read from", "@include two.src\n", 1, 2, "source-include",
       "not read from a file"},
      {"an include without a name", "@include\n", 1, 2, "source-include", "takes the file to read"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedSource parsed = ParseSource(c.source, "story.src");
    // One mistake must give one error: in the duplicate case the later jump to @a may not add a
    // complaint of its own.
    ASSERT_EQ(parsed.errors.size(), 1u);
    const SourceError& e = parsed.errors[0];
    EXPECT_EQ(parsed.Where(e),
              "story.src:" + std::to_string(c.line) + ":" + std::to_string(c.column));
    EXPECT_EQ(e.rule, c.rule);
    EXPECT_NE(e.message.find(c.message_part), std::string::npos) << e.message;
  }
}

// The length can be judged only once the name has its number: \#9 would bring the record to 254
// bytes, \#10 brings it to 255 and it is refused.
TEST(RecordNames, ADigitsLongerNumberCanPushARecordPastItsRoom) {
  // 251 bytes of text and a name resolving to record 10: two digits make 255.
  std::string source = std::string(251, 'a') + "\\#{@ten}\n@10\n@ten\nx\n";
  ParsedSource parsed = ParseSource(source);
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_NE(parsed.errors[0].message.find("255 bytes"), std::string::npos);
}

TEST(RecordNames, UnpackNamesTheRecordsJumpsReachAndKeepsTheRest) {
  std::string image = JoinRecords({"\\#2\\#02\\#9\\/p\\#2.bmp/", "\\#1", "\\E"});
  std::string named = Unpacked(image);
  // Of the first record's jumps only \#2 becomes a name. \#02 would pack back without its zero,
  // there is no record 9 to name, and the \#2 in the picture's file name is not a jump.
  EXPECT_NE(named.find("\n@r1\n\\#{@r2}\\#02\\#9\\/p\\#2.bmp/\n@r2\n\\#{@r1}\n\\E\n"),
            std::string::npos)
      << named;
  std::string numbers = Unpacked(image, JumpNames::kNumbers);
  EXPECT_EQ(numbers.find("{@"), std::string::npos) << numbers;
  EXPECT_EQ(numbers.find("\n@r"), std::string::npos) << numbers;
  // Both forms must give back the same image, whichever way the jumps are written.
  for (const std::string& source : {named, numbers}) {
    ParsedSource parsed = ParseSource(source);
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    EXPECT_EQ(JoinRecords(Texts(parsed)), image) << source;
  }
}

TEST(RecordNames, AnEmptyRecordAJumpReachesIsNotHiddenInAGap) {
  std::string image = JoinRecords({"\\#4", "", "", "", "", "", "x"});
  std::string source = Unpacked(image);
  // Record 4 is empty but needs a line of its own to carry the name, hence the {}; a gap line
  // running straight on to record 7 would leave @r4 nothing to name.
  EXPECT_NE(source.find("@r4\n{}\n"), std::string::npos) << source;
  ParsedSource parsed = ParseSource(source);
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
  EXPECT_EQ(JoinRecords(Texts(parsed)), image);
}

// The line a record is written on is the first line after the header comment
// that is not a directive: a record inserted there goes before them all.
std::string InsertRecordFirst(const std::string& source, const std::string& line) {
  // Cuts after the first newline, which ends the header comment. Name and gap lines further down
  // stay in front of the records they belong to. Without a newline, npos + 1 wraps to 0 and the
  // record goes to the very top.
  size_t at = source.find('\n') + 1;
  return source.substr(0, at) + line + "\n" + source.substr(at);
}

// The record each source line holds (records a gap skips have none).
std::map<int, int> RecordOfLine(const ParsedSource& parsed, int line_shift) {
  std::map<int, int> records;
  for (size_t i = 0; i < parsed.records.size(); ++i) {
    if (parsed.records[i].line > 0)
      records[parsed.records[i].line - line_shift] = static_cast<int>(i) + 1;
  }
  return records;
}

// Unpacked with names, a record inserted at the top moves the records after
// it, and every named jump follows its record; other jumps keep their digits.
void ExpectInsertionKeepsJumps(const std::vector<std::string>& texts) {
  std::string image = JoinRecords(texts);
  std::string source = Unpacked(image);
  ParsedSource again = ParseSource(source);
  ASSERT_TRUE(again.errors.empty()) << again.errors[0].message << "\n" << source;
  // This must hold before going on, as the record numbers found in the parsed source are used
  // below to index texts.
  ASSERT_EQ(JoinRecords(Texts(again)), image) << source;
  ParsedSource moved = ParseSource(InsertRecordFirst(source, "inserted\\E"));
  ASSERT_TRUE(moved.errors.empty()) << moved.errors[0].message;
  std::map<int, int> old_records = RecordOfLine(again, 0);
  std::map<int, int> new_records = RecordOfLine(moved, 1);
  std::map<int, int> moved_to;  // old record -> new record, by the line that holds it
  // The new number is looked up by line, not taken as old + 1, because a gap line sets an absolute
  // number: a record right after @20 is still number 20 with one more record at the top. at()
  // throws if a line no longer holds a record, which fails the test.
  for (const auto& [line, record] : old_records) moved_to[record] = new_records.at(line);
  for (const auto& [old_record, new_record] : moved_to) {
    const std::string& before = texts[old_record - 1];
    const std::string& after = moved.records[new_record - 1].bytes;
    std::vector<JumpDigits> old_jumps = FindJumps(before);
    std::vector<JumpDigits> new_jumps = FindJumps(after);
    ASSERT_EQ(old_jumps.size(), new_jumps.size()) << before << " / " << after;
    for (size_t k = 0; k < old_jumps.size(); ++k) {
      const JumpDigits& o = old_jumps[k];
      // A jump is expected to follow its record only if unpacking could name it: it has digits, no
      // leading zero, and a target that stands on a line. If record 2 moved to 3, \#2 must now
      // lead to 3 while \#02 still leads to 2. The size is tested first, since a jump without
      // digits has no first digit to read.
      bool named = o.size > 0 && before[o.offset] != '0' && moved_to.count(o.target) > 0;
      EXPECT_EQ(new_jumps[k].target, named ? moved_to[o.target] : o.target)
          << before << " / " << after;
    }
  }
}

TEST(RecordNames, RandomStoriesRoundTripAndSurviveAnInsertedRecord) {
  // The fixed seed makes every run try the same stories, so the number in the trace is enough to
  // find a failing one again.
  testing::StoryGenerator generator(20261230);
  for (int n = 0; n < 1500; ++n) {
    std::vector<std::string> texts = generator.Next();
    SCOPED_TRACE("story " + std::to_string(n));
    ExpectInsertionKeepsJumps(texts);
    std::string image = JoinRecords(texts);
    // ExpectInsertionKeepsJumps unpacks with names only, so the form with plain numbers gets its
    // round trip here.
    ParsedSource numbers = ParseSource(Unpacked(image, JumpNames::kNumbers));
    ASSERT_TRUE(numbers.errors.empty());
    ASSERT_EQ(JoinRecords(Texts(numbers)), image);
    // A fatal assertion inside ExpectInsertionKeepsJumps returns from that function alone; without
    // this check the loop would run on through the remaining stories.
    if (HasFailure()) return;
  }
}

// Every story source the project keeps: packed, unpacked both ways, packed again.
TEST(RecordNames, TheDemoAndEveryGoldenStoryRoundTrip) {
  std::vector<fs::path> sources = {fs::path(TSUZURI_SOURCE_DIR) / "examples/demo/story.src"};
  for (const auto& entry : fs::directory_iterator(fs::path(TSUZURI_SOURCE_DIR) / "tests/golden")) {
    if (fs::exists(entry.path() / "story.src")) sources.push_back(entry.path() / "story.src");
  }
  // A wrong or emptied folder would let the loop below pass without testing much, so a minimum
  // number of stories is demanded.
  ASSERT_GT(sources.size(), 10u);
  int named_jumps = 0;
  for (const fs::path& path : sources) {
    SCOPED_TRACE(path.string());
    ParsedSource parsed;
    std::string reason;
    // Reads from the file instead of passing text to ParseSource, which refuses an @include when
    // it has no file to read from.
    ASSERT_TRUE(ReadSourceFiles(path.string(), parsed, reason)) << reason;
    ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].message;
    std::vector<std::string> texts = Texts(parsed);
    ExpectInsertionKeepsJumps(texts);
    std::string named = Unpacked(JoinRecords(texts));
    for (size_t at = named.find("{@"); at != std::string::npos; at = named.find("{@", at + 1))
      ++named_jumps;
  }
  // Shows that the stored stories do exercise names: with hardly any named jumps, the checks above
  // would prove little.
  EXPECT_GT(named_jumps, 10);
}

}  // namespace
}  // namespace tsuzuri::kit
