// SPDX-License-Identifier: MIT
#include "core/store/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"
#include "record_bytes.h"
#include "support/case_name.h"

namespace tsuzuri::store {
namespace {

using testing::ReadBytes;
using testing::Record;
using testing::TempDir;
using testing::WriteBytes;

// Checks reading, writing and counting of text records in files, 256 bytes each for messages and
// 9999 for queries. The tests lay down exact bytes in a scratch folder, call the store on that
// path, then compare the decoded text, the count or the bytes left on disk. Failures are compared
// as box text: BoxTextOf catches the FatalError, and small helpers build the expected message from
// the store's own constants. Record numbers start at 1.
constexpr char kMarker[] = "--- This End Of REC. --- By Q-VORN!";

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

Text RepeatText(TextView piece, int times) {
  Text out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The box text a call throws, or "(nothing thrown)".
template <typename Call>
Text BoxTextOf(Call call) {
  // Catches FatalError and nothing else, so another exception type escapes to GoogleTest and fails
  // the test instead of being compared as a box.
  try {
    call();
  } catch (const FatalError& error) {
    return error.BoxText();
  }
  return u"(nothing thrown)";
}

// The reason is compared word for word, so the tests depend on the system's English error strings.
// The path appears as the caller passed it.
Text OpenFailed(TextView reason, const std::string& path) {
  return Text(kOpenFailedMessage) + u"(" + Text(reason) + u")\r<" + FromUtf8(path) + u">";
}

Text Damaged(int n, const std::string& path) {
  return Text(kDamagedRecordMessage) + u"(レコード " + DecimalText(n) + u")\r<" + FromUtf8(path) +
         u">";
}

Text BadNumber(int n) { return Text(kBadRecordNumberMessage) + u"\r<" + DecimalText(n) + u">"; }

class RecordFileTest : public ::testing::Test {
 protected:
  // Must stay above msg_, whose initializer calls dir_.Path: members are initialized in
  // declaration order.
  TempDir dir_;
  std::string msg_ = dir_.Path("msg.txt");
};

struct ReadCase {
  const char* name;
  std::string file;
  int16_t n;
  Text text;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadRecTest : public RecordFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRecTest, ReadsTheRecordsText) {
  WriteBytes(msg_, GetParam().file);
  EXPECT_EQ(ReadRec(msg_, GetParam().n), GetParam().text);
}

// 768 bytes, so record 4 would start exactly at the end of the file and record 5 at byte 1024,
// beyond it. Both read as empty text, not as an error.
const std::string kThree = Record("one") + Record("two") + Record("three");

// A record holds at most 256 - 2 = 254 bytes of text: 254 ASCII or 127 double-byte characters. The
// default filler is 'x', so reading past the length would show in the result. The literal with
// byte 0x80 is split because "\x80b" would be one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Records, ReadRecTest,
    ::testing::Values(
        ReadCase{"ThreeAsciiCharacters", Record("abc"), 1, u"abc"},
        ReadCase{"LengthZero", Record(""), 1, u""},
        ReadCase{"DoubleByteLengthFourIsTwoCharacters", Record("\x91\x49\x91\xf0"), 1, u"選択"},
        ReadCase{"BackslashCommandsKept",
                 Record("\x5c"
                        "N\x5c"
                        "#2"),
                 1, u"\\N\\#2"},
        ReadCase{"HalfWidthTe", Record("\xc3"), 1, u"\uFF83"},
        ReadCase{"UndecodableByte",
                 Record("a\x80"
                        "b"),
                 1, u"a\u30FBb"},
        ReadCase{"NothingTrimmed", Record(" a\r\n b "), 1, u" a\r\n b "},
        ReadCase{"LengthNotCharactersDecidesTheEnd", Record("abcdef", 256, 3), 1, u"abc"},
        ReadCase{"Length254AllAscii", Record(Repeat("a", 253) + "z"), 1,
                 RepeatText(u"a", 253) + u"z"},
        ReadCase{"Length254AllDoubleByte", Record(Repeat("\x82\xa0", 127)), 1,
                 RepeatText(u"あ", 127)},
        // The text of a full record runs to its last byte and not into the next one.
        ReadCase{"Length254ThenNextRecord", Record(Repeat("b", 254)) + Record("next"), 1,
                 RepeatText(u"b", 254)},
        ReadCase{"MiddleRecord", kThree, 2, u"two"}, ReadCase{"LastRecord", kThree, 3, u"three"},
        ReadCase{"JustPastTheEnd", kThree, 4, u""}, ReadCase{"WellPastTheEnd", kThree, 5, u""},
        ReadCase{"HighestRecordNumber", kThree, 32767, u""}, ReadCase{"EmptyFile", "", 1, u""},
        ReadCase{"FileEndsAtARecordOnAPartialOneBefore", Record("a"), 2, u""}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
  const char* name;
  std::string file;
  int16_t n;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedRecordTest : public RecordFileTest,
                          public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecordTest, ReportsTheFileAndTheRecord) {
  WriteBytes(msg_, GetParam().file);
  EXPECT_EQ(BoxTextOf([&] { ReadRec(msg_, GetParam().n); }), Damaged(GetParam().n, msg_));
}

// A record is damaged when its length field exceeds 254 or when the file holds just 1 to 255 of
// its bytes. The cut to 100 bytes keeps all of "abc" and is still damage; with no bytes at all,
// the read gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    ::testing::Values(
        DamageCase{"LengthFieldOneTooBig", Record("abc", 256, 255), 1},
        DamageCase{"LengthFieldHuge", Record("abc", 256, 0xFFFF), 1},
        DamageCase{"LengthFieldTooBigInSecondRecord", Record("a") + Record("b", 256, 300), 2},
        DamageCase{"LastRecordCutInItsText", Record("a") + Record("abcdef").substr(0, 5), 2},
        DamageCase{"LastRecordCutInItsUnusedBytes", Record("a") + Record("abc").substr(0, 100), 2},
        DamageCase{"LastRecordOnlyOneByte", Record("a") + "\x03", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, RecordsBeforeADamagedOneStillRead) {
  // The file is 3 * 256 + 1 = 769 bytes, with a bad length in record 2. Records 1 and 3 must still
  // read, so a read cannot reject the file for its total size.
  WriteBytes(msg_, Record("a") + Record("b", 256, 999) + Record("c") + "\x01");
  EXPECT_EQ(ReadRec(msg_, 1), u"a");
  EXPECT_EQ(ReadRec(msg_, 3), u"c");
}

TEST_F(RecordFileTest, RecordNumberBelowOneIsBad) {
  WriteBytes(msg_, Record("a"));
  // Zero is the nearest bad number and -32768 the lowest int16_t.
  for (int16_t n : {0, -1, -32768}) {
    EXPECT_EQ(BoxTextOf([&] { ReadRec(msg_, n); }), BadNumber(n));
    EXPECT_EQ(BoxTextOf([&] { WriteRec(msg_, u"x", n); }), BadNumber(n));
    EXPECT_EQ(BoxTextOf([&] { ReadQuery(msg_, n); }), BadNumber(n));
  }
  // ReadQuery takes a wider number; working out n - 1 before the range check would overflow here.
  EXPECT_EQ(BoxTextOf([&] { ReadQuery(msg_, INT32_MIN); }), BadNumber(INT32_MIN));
  EXPECT_EQ(ReadBytes(msg_), Record("a"));
}

TEST_F(RecordFileTest, MissingFileIsReportedWithTheSystemsReason) {
  EXPECT_EQ(BoxTextOf([&] { ReadRec(msg_, 1); }), OpenFailed(u"No such file or directory", msg_));
  EXPECT_EQ(BoxTextOf([&] { CountRecs(msg_); }), OpenFailed(u"No such file or directory", msg_));
  std::string query = dir_.Path(kQueryPath);
  EXPECT_EQ(BoxTextOf([&] { ReadQuery(query, 1); }),
            OpenFailed(u"No such file or directory", query));
}

TEST_F(RecordFileTest, FolderIsNotAStoryFile) {
  std::string folder = dir_.Path("msg.txt");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  EXPECT_EQ(BoxTextOf([&] { ReadRec(folder, 1); }), OpenFailed(u"Is a directory", folder));
  EXPECT_EQ(BoxTextOf([&] { WriteRec(folder, u"x", 1); }), OpenFailed(u"Is a directory", folder));
}

// Neither call may wait for a writer or reader at the other end.
TEST_F(RecordFileTest, FifoIsRefusedWithoutBlocking) {
  std::string fifo = dir_.Path("msg.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // A non-blocking open for reading succeeds on a FIFO with no writer, so the file type check must
  // refuse it. The same open for writing fails with ENXIO when nobody reads, hence the system's
  // reason below.
  EXPECT_EQ(BoxTextOf([&] { ReadRec(fifo, 1); }), OpenFailed(u"Not a regular file", fifo));
  EXPECT_EQ(BoxTextOf([&] { WriteRec(fifo, u"x", 1); }),
            OpenFailed(u"No such device or address", fifo));
}

TEST_F(RecordFileTest, DeviceIsRefused) {
  // Zeros from the device would decode as a record of length 0, so without the type check this
  // read would return empty text instead of failing.
  EXPECT_EQ(BoxTextOf([] { ReadRec("/dev/zero", 1); }),
            OpenFailed(u"Not a regular file", "/dev/zero"));
  EXPECT_EQ(BoxTextOf([] { WriteRec("/dev/null", u"x", 1); }),
            OpenFailed(u"Not a regular file", "/dev/null"));
}

TEST_F(RecordFileTest, EveryCallOpensTheFileAnew) {
  WriteBytes(msg_, Record("old"));
  EXPECT_EQ(ReadRec(msg_, 1), u"old");
  WriteBytes(msg_, Record("new"));
  EXPECT_EQ(ReadRec(msg_, 1), u"new");
  // An open descriptor would outlive the unlink and keep giving the old bytes, so the error shows
  // that the path is looked up again.
  ASSERT_EQ(::unlink(msg_.c_str()), 0);
  EXPECT_EQ(BoxTextOf([&] { ReadRec(msg_, 1); }), OpenFailed(u"No such file or directory", msg_));
}

// Run in the scratch folder, the way a story's own folder is the current one.
class InStoryFolderTest : public RecordFileTest {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.Root());
  }
  // Runs before the fixture's members are destroyed, so the process has left the scratch folder by
  // the time dir_ goes.
  void TearDown() override { std::filesystem::current_path(old_); }
  std::filesystem::path old_;
};

TEST_F(InStoryFolderTest, NamesAreFoundAsOnWindows) {
  std::filesystem::create_directory("Story");
  // Stored as Story/MSG.TXT but asked for as story\msg.txt, so the lookup must ignore case in both
  // parts and take the backslash as a separator.
  WriteBytes("Story/MSG.TXT", Record("found"));
  EXPECT_EQ(ReadRec("story\\msg.txt", 1), u"found");
  WriteRec("story\\msg.txt", u"written", 2);
  EXPECT_EQ(ReadRec("Story/MSG.TXT", 2), u"written");
  // One entry means the write went into MSG.TXT and did not add msg.txt beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("Story"), {}), 1)
      << "a write made a second spelling of the file";
  EXPECT_EQ(BoxTextOf([] { ReadRec("story\\none.txt", 1); }),
            OpenFailed(u"No such file or directory", "story\\none.txt"));
}

// --- WriteRec

struct WriteCase {
  const char* why;
  Text text;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.why; }

class WriteRecTest : public RecordFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteRecTest, ReadsBackWhatWasWritten) {
  WriteRec(msg_, GetParam().text, 1);
  EXPECT_EQ(ReadRec(msg_, 1), GetParam().text);
}

// The three longest texts each encode to exactly 254 bytes: 254 * 1, 127 * 2 and 126 * 2 + 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, WriteRecTest,
    ::testing::Values(WriteCase{"empty", u""}, WriteCase{"ascii", u"abc"},
                      WriteCase{"kanji and commands", u"選択\\N森を出た。\\#2"},
                      WriteCase{"half-width kana and a circled digit", u"\uFF83\u2460"},
                      WriteCase{"spaces around a line end", u" a\r\n "},
                      WriteCase{"the longest ascii text", RepeatText(u"a", 254)},
                      WriteCase{"the longest double-byte text", RepeatText(u"あ", 127)},
                      WriteCase{"double bytes then ascii to the end",
                                RepeatText(u"あ", 126) + u"ab"}),
    tsuzuri::testing::CaseNameFromWhy());

TEST_F(RecordFileTest, WriteStoresLengthTextAndZeros) {
  WriteRec(msg_, u"選択", 1);
  // Four encoded bytes give a length field of 4, and the remaining 250 bytes must be zeros, hence
  // the explicit filler in place of the default 'x'.
  EXPECT_EQ(ReadBytes(msg_), Record("\x91\x49\x91\xf0", 256, -1, '\0'));
}

TEST_F(RecordFileTest, WriteLeavesTheRecordsAroundItUnchanged) {
  // Each record has its own filler, so a write that touched even the unused bytes of a neighbour
  // would show.
  std::string before =
      Record("one", 256, -1, 'p') + Record("two", 256, -1, 'q') + Record("three", 256, -1, 'r');
  WriteBytes(msg_, before);
  WriteRec(msg_, u"2", 2);
  std::string after = ReadBytes(msg_);
  EXPECT_EQ(after.substr(0, 256), before.substr(0, 256));
  EXPECT_EQ(after.substr(256, 256), Record("2", 256, -1, '\0'));
  EXPECT_EQ(after.substr(512), before.substr(512));
}

TEST_F(RecordFileTest, ShorterTextLeavesNothingOfTheOldOne) {
  WriteRec(msg_, u"a long first text", 1);
  WriteRec(msg_, u"ab", 1);
  EXPECT_EQ(ReadBytes(msg_), Record("ab", 256, -1, '\0'));
}

TEST_F(RecordFileTest, WriteCreatesAMissingFileWithEmptyRecordsBefore) {
  WriteRec(msg_, u"third", 3);
  std::string bytes = ReadBytes(msg_);
  // Record 3 starts at byte 2 * 256 = 512. A zeroed record has length field 0, so the gap reads as
  // two empty records and is counted.
  EXPECT_EQ(bytes, std::string(512, '\0') + Record("third", 256, -1, '\0'));
  EXPECT_EQ(ReadRec(msg_, 1), u"");
  EXPECT_EQ(ReadRec(msg_, 2), u"");
  EXPECT_EQ(CountRecs(msg_), 3);
}

TEST_F(RecordFileTest, WritePastTheEndAddsZeroLengthRecords) {
  WriteBytes(msg_, Record("first"));
  WriteRec(msg_, u"fourth", 4);
  std::string bytes = ReadBytes(msg_);
  ASSERT_EQ(bytes.size(), 4u * 256);
  EXPECT_EQ(bytes.substr(0, 256), Record("first"));
  EXPECT_EQ(bytes.substr(256, 512), std::string(512, '\0'));
  EXPECT_EQ(ReadRec(msg_, 4), u"fourth");
}

TEST_F(RecordFileTest, WriteAtTheHighestRecordNumber) {
  WriteRec(msg_, u"last", 32767);
  EXPECT_EQ(ReadRec(msg_, 32767), u"last");
  // Record 32767 starts at byte 32766 * 256 = 8388096, so offsets need more than 16 bits.
  EXPECT_EQ(ReadBytes(msg_).size(), 32767u * 256);
}

struct RefusedWrite {
  const char* name;
  Text text;
  Text box_text;
};
void PrintTo(const RefusedWrite& c, std::ostream* os) { *os << c.name; }

class RefusedWriteTest : public RecordFileTest,
                         public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(RefusedWriteTest, WritesNothing) {
  EXPECT_EQ(BoxTextOf([&] { WriteRec(msg_, GetParam().text, 1); }),
            GetParam().box_text + u"\r<" + FromUtf8(msg_) + u">");
  // The text must be checked before the file is opened for creation, or an empty file would be
  // left behind.
  EXPECT_FALSE(std::filesystem::exists(msg_)) << "a refused write created the file";
  WriteBytes(msg_, Record("kept"));
  BoxTextOf([&] { WriteRec(msg_, GetParam().text, 1); });
  EXPECT_EQ(ReadBytes(msg_), Record("kept"));
}

// Left open: each case adds its size in encoded bytes, not characters, and the closing
// parenthesis. Record 1 is fixed here because WritesNothing writes to that record.
const Text kTooLong = Text(kTextTooLongMessage) + u"(レコード 1、";

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedWriteTest,
    ::testing::Values(
        RefusedWrite{"255AsciiBytes", RepeatText(u"a", 255), kTooLong + u"255 バイト)"},
        RefusedWrite{"128DoubleByteCharacters", RepeatText(u"あ", 128), kTooLong + u"256 バイト)"},
        // 127 characters, but one more byte than fits.
        RefusedWrite{"MixedOneByteOver", RepeatText(u"あ", 127) + u"a", kTooLong + u"255 バイト)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, UnencodableCharacterIsRefused) {
  struct {
    Text text;
    // The code unit the box must name. For the emoji, a surrogate pair, that is the high surrogate
    // alone. The yen sign U+00A5 is refused, not turned into the backslash byte 0x5C.
    Text culprit;
  } cases[] = {{u"price €5", u"€"}, {u"¥100", u"¥"}, {u"ok😀", Text(1, u"😀"[0])}};
  WriteBytes(msg_, Record("kept"));
  for (const auto& c : cases) {
    EXPECT_EQ(BoxTextOf([&] { WriteRec(msg_, c.text, 1); }),
              Text(kUnencodableMessage) + u"\r<" + c.culprit + u">");
  }
  EXPECT_EQ(ReadBytes(msg_), Record("kept"));
}

// --- CountRecs

struct CountCase {
  const char* name;
  std::string file;
  int16_t count;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CountRecsTest : public RecordFileTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountRecsTest, CountsRecordsBeforeTheMarker) {
  WriteBytes(msg_, GetParam().file);
  EXPECT_EQ(CountRecs(msg_), GetParam().count);
}

const std::string kAbc = Record("a") + Record("b") + Record("c");

// A record is the marker when its text starts with these 35 bytes, case included. With a length
// field of 34 the final "!" falls outside the text, so that record counts as an ordinary one and
// the marker after it gives 1.
INSTANTIATE_TEST_SUITE_P(
    Files, CountRecsTest,
    ::testing::Values(
        CountCase{"MarkerInRecordFour", kAbc + Record(kMarker) + Record("after"), 3},
        CountCase{"MarkerFollowedByMoreText", kAbc + Record(std::string(kMarker) + " the end"), 3},
        CountCase{"MarkerInRecordOne", Record(kMarker) + kAbc, 0},
        CountCase{"FirstOfTwoMarkers",
                  Record("a") + Record(kMarker) + Record("b") + Record(kMarker), 1},
        CountCase{"EmptyRecordsCount", Record("") + Record("") + Record(kMarker), 2},
        CountCase{"PartOfTheMarkerDoesNotCount",
                  kAbc + Record("--- This End Of REC. --- By Q-VORN") + Record(kMarker), 4},
        CountCase{"OtherCaseDoesNotCount",
                  kAbc + Record("--- this end of rec. --- by q-vorn!") + Record(kMarker), 4},
        CountCase{"MarkerNotAtTheStartDoesNotCount",
                  Record(std::string(" ") + kMarker) + Record(kMarker), 1},
        CountCase{"MarkerLengthFieldCutsItShort", Record(kMarker, 256, 34) + Record(kMarker), 1},
        // The records after the marker are never read, damaged or not.
        CountCase{"DamageAfterTheMarkerIsNotRead", kAbc + Record(kMarker) + Record("x", 256, 999),
                  3},
        CountCase{"NoMarkerCountsTheFile", kAbc + Record("d") + Record("e"), 5},
        CountCase{"EmptyFile", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFileTest, CountStopsAtADamagedRecordBeforeTheMarker) {
  WriteBytes(msg_, Record("a") + Record("b", 256, 255) + Record(kMarker));
  EXPECT_EQ(BoxTextOf([&] { CountRecs(msg_); }), Damaged(2, msg_));
  WriteBytes(msg_, Record("a") + Record("b").substr(0, 10));
  EXPECT_EQ(BoxTextOf([&] { CountRecs(msg_); }), Damaged(2, msg_));
}

// Counts run in 16 bits: the marker must stand at record 32767 or earlier.
TEST_F(RecordFileTest, CountAtTheSixteenBitLimit) {
  std::string full = Repeat(Record("r"), 32766);
  WriteBytes(msg_, full + Record(kMarker));
  EXPECT_EQ(CountRecs(msg_), 32766);
  WriteBytes(msg_, full + Record("r"));
  EXPECT_EQ(CountRecs(msg_), 32767);
  // The count of 32767 would fit in int16_t, but the marker stands at record 32768, a number that
  // does not.
  WriteBytes(msg_, full + Record("r") + Record(kMarker));
  EXPECT_EQ(BoxTextOf([&] { CountRecs(msg_); }),
            Text(kOverflowMessage) + u"\r<" + FromUtf8(msg_) + u">");
}

// --- ReadQuery

TEST_F(RecordFileTest, QueryRecordsAre9999Bytes) {
  std::string query = dir_.Path(kQueryPath);
  // The second record is full: 9999 - 2 = 9997 bytes of text, ending right before the third
  // record's length field.
  WriteBytes(query, Record("\x91\x49\x91\xf0 one", 9999) + Record(Repeat("q", 9997), 9999) +
                        Record("three", 9999));
  EXPECT_EQ(ReadQuery(query, 1), u"選択 one");
  EXPECT_EQ(ReadQuery(query, 2), RepeatText(u"q", 9997));
  EXPECT_EQ(ReadQuery(query, 3), u"three");
  EXPECT_EQ(ReadQuery(query, 4), u"");
  // The offset, 2147483646 * 9999, needs 64 bits; a wrapped one could land inside the file or go
  // negative.
  EXPECT_EQ(ReadQuery(query, INT32_MAX), u"");
}

TEST_F(RecordFileTest, QueryRecordDamage) {
  std::string query = dir_.Path(kQueryPath);
  // 9998 is one more than the 9997 bytes that fit. The 300 bytes left of record 3 would hold a
  // whole message record but not a query record.
  WriteBytes(query, Record("a", 9999, 9998) + Record("b", 9999) + Record("c", 9999).substr(0, 300));
  EXPECT_EQ(BoxTextOf([&] { ReadQuery(query, 1); }), Damaged(1, query));
  EXPECT_EQ(ReadQuery(query, 2), u"b");
  EXPECT_EQ(BoxTextOf([&] { ReadQuery(query, 3); }), Damaged(3, query));
}

TEST(FileRecords, ReadsThroughTheStore) {
  TempDir dir;
  WriteBytes(dir.Path("msg.txt"), Record("one") + Record("two"));
  FileRecords records(nullptr);
  // Calls through the interface, so the test covers FileRecords and not the free ReadRec.
  RecordSource& source = records;
  EXPECT_EQ(source.ReadRec(dir.Path("msg.txt"), 2), u"two");
}

}  // namespace
}  // namespace tsuzuri::store
