// SPDX-License-Identifier: MIT
// The player's held records against the store's own ReadRec: whatever happens
// to the file while the player runs, the next read after the change says what
// ReadRec says.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/error.h"
#include "core/store/record_file.h"
#include "kit/inotify_watch.h"
#include "record_bytes.h"

namespace tsuzuri::store {
namespace {

namespace fs = std::filesystem;
using testing::Record;
using testing::TempDir;
using testing::WriteBytes;

// The text read, or the box text thrown.
template <typename Call>
Text Outcome(Call call) {
  try {
    return u"text: " + call();
  } catch (const FatalError& error) {
    return u"report: " + error.BoxText();
  }
}

// The records as the native players hold them: watched through inotify.
class WatchedRecords : public FileRecords {
 public:
  WatchedRecords() : FileRecords(kit::MakeInotifyWatch()) {}
};

// A change the inotify watch must hear of in time.
void WaitPastTheCheckInterval() {
  std::this_thread::sleep_for(std::chrono::milliseconds(FileRecords::kChangeCheckIntervalMs * 5));
}

struct ChangeCase {
  const char* name;
  std::function<void(const TempDir&)> change;
  int16_t record;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

void RenameOver(const TempDir& dir, const std::string& bytes) {
  WriteBytes(dir.Path("msg.new"), bytes);
  fs::rename(dir.Path("msg.new"), dir.Path("msg.txt"));
}

const std::string kBefore = Record("one") + Record("two");

class FileRecordsChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(FileRecordsChangeTest, NextReadSeesWhatReadRecSees) {
  TempDir dir;
  const std::string msg = dir.Path("msg.txt");
  WriteBytes(msg, kBefore);
  WatchedRecords records;
  ASSERT_EQ(records.ReadRec(msg, 2), u"two");
  ASSERT_EQ(records.ReadRec(msg, 1), u"one");
  GetParam().change(dir);
  WaitPastTheCheckInterval();
  int16_t n = GetParam().record;
  Text expected = Outcome([&] { return ReadRec(msg, n); });
  EXPECT_EQ(Outcome([&] { return records.ReadRec(msg, n); }), expected);
  EXPECT_NE(expected, u"text: two") << "the change changed nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileRecordsChangeTest,
    ::testing::Values(
        ChangeCase{"RenamedOver",
                   [](const TempDir& d) { RenameOver(d, Record("one") + Record("new")); }, 2},
        ChangeCase{
            "RewrittenInPlace",
            [](const TempDir& d) { WriteBytes(d.Path("msg.txt"), Record("one") + Record("2nd")); },
            2},
        ChangeCase{"TruncatedInsideARecord",
                   [](const TempDir& d) { fs::resize_file(d.Path("msg.txt"), 256 + 100); }, 2},
        ChangeCase{"TruncatedBeforeIt",
                   [](const TempDir& d) { fs::resize_file(d.Path("msg.txt"), 256); }, 2},
        ChangeCase{"LengthFieldDamaged",
                   [](const TempDir& d) { RenameOver(d, Record("one") + Record("two", 256, 300)); },
                   2},
        ChangeCase{"Deleted", [](const TempDir& d) { fs::remove(d.Path("msg.txt")); }, 2},
        ChangeCase{"ReplacedByAFolder",
                   [](const TempDir& d) {
                     fs::remove(d.Path("msg.txt"));
                     fs::create_directory(d.Path("msg.txt"));
                   },
                   2},
        ChangeCase{"ReplacedByAFifo",
                   [](const TempDir& d) {
                     fs::remove(d.Path("msg.txt"));
                     ASSERT_EQ(::mkfifo(d.Path("msg.txt").c_str(), 0600), 0);
                   },
                   2},
        ChangeCase{"ReplacedByALink",
                   [](const TempDir& d) {
                     WriteBytes(d.Path("other.txt"), Record("one") + Record("linked"));
                     fs::remove(d.Path("msg.txt"));
                     fs::create_symlink(d.Path("other.txt"), d.Path("msg.txt"));
                   },
                   2},
        ChangeCase{
            "RecordsAdded",
            [](const TempDir& d) { WriteBytes(d.Path("msg.txt"), kBefore + Record("three")); }, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileRecords, ChangesToALinkedFileAreSeen) {
  TempDir dir;
  WriteBytes(dir.Path("real.txt"), kBefore);
  fs::create_symlink(dir.Path("real.txt"), dir.Path("msg.txt"));
  WatchedRecords records;
  ASSERT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"two");
  RenameOver(dir, kBefore);  // the link itself is replaced by a file
  WriteBytes(dir.Path("msg.txt"), Record("one") + Record("new"));
  WaitPastTheCheckInterval();
  EXPECT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"new");
}

// Either store sees a record this process writes at its next read.
template <class Records>
void ExpectOwnWriteSeenAtOnce() {
  TempDir dir;
  WriteBytes(dir.Path("msg.txt"), kBefore);
  Records records;
  ASSERT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"two");
  WriteRec(dir.Path("msg.txt"), u"written", 2);
  EXPECT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"written");
}

TEST(FileRecords, ARecordThisProcessWritesIsSeenAtOnce) {
  ExpectOwnWriteSeenAtOnce<WatchedRecords>();
}

// A story names its file the Windows way; a file later made with the name as
// written is the one read from then on, as ReadRec would.
TEST(FileRecords, TheSpellingAsWrittenWinsOnceItExists) {
  TempDir dir;
  fs::create_directory(dir.Path("Story"));
  WriteBytes(dir.Path("Story/msg.txt"), kBefore);
  const std::string as_written = dir.Path("Story") + "\\MSG.TXT";
  fs::path old = fs::current_path();
  fs::current_path(dir.Root());
  WatchedRecords records;
  EXPECT_EQ(records.ReadRec("Story\\MSG.TXT", 2), u"two");
  WriteBytes("Story\\MSG.TXT", Record("one") + Record("exact"));
  WaitPastTheCheckInterval();
  Text held = records.ReadRec("Story\\MSG.TXT", 2);
  Text direct = ReadRec("Story\\MSG.TXT", 2);
  fs::current_path(old);
  EXPECT_EQ(direct, u"exact");
  EXPECT_EQ(held, direct);
}

TEST(FileRecords, RefusesWhatReadRecRefuses) {
  TempDir dir;
  fs::create_directory(dir.Path("folder"));
  for (const std::string& path :
       {dir.Path("folder"), dir.Path("none.txt"), std::string("/dev/null")}) {
    WatchedRecords records;
    EXPECT_EQ(Outcome([&] { return records.ReadRec(path, 1); }),
              Outcome([&] { return ReadRec(path, 1); }))
        << path;
  }
  WriteBytes(dir.Path("msg.txt"), kBefore);
  WatchedRecords records;
  EXPECT_EQ(Outcome([&] { return records.ReadRec(dir.Path("msg.txt"), 0); }),
            Outcome([&] { return ReadRec(dir.Path("msg.txt"), 0); }));
}

// The page's held records: what ReadRec reads or reports, for each kind of file.
struct HeldCase {
  const char* name;
  std::string bytes;  // msg.txt's bytes; empty for no file at all
  int16_t record;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldRecordsTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldRecordsTest, ReadsWhatReadRecReads) {
  TempDir dir;
  const std::string msg = dir.Path("msg.txt");
  if (!GetParam().bytes.empty()) WriteBytes(msg, GetParam().bytes);
  HeldRecords records;
  int16_t n = GetParam().record;
  Text expected = Outcome([&] { return ReadRec(msg, n); });
  EXPECT_EQ(Outcome([&] { return records.ReadRec(msg, n); }), expected);
  EXPECT_EQ(Outcome([&] { return records.ReadRec(msg, n); }), expected) << "read again";
}

INSTANTIATE_TEST_SUITE_P(
    Files, HeldRecordsTest,
    ::testing::Values(HeldCase{"First", kBefore, 1}, HeldCase{"Last", kBefore, 2},
                      HeldCase{"PastTheEnd", kBefore, 3},
                      HeldCase{"HeldOnlyInPart", Record("one") + Record("two").substr(0, 100), 2},
                      HeldCase{"LengthFieldTooBig", Record("one") + Record("two", 256, 300), 2},
                      HeldCase{"Missing", "", 1}, HeldCase{"RecordZero", kBefore, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeldRecords, ARecordThisProcessWritesIsSeenAtOnce) { ExpectOwnWriteSeenAtOnce<HeldRecords>(); }

// Held means read once: a change from outside is not seen, which is why only
// a host whose files never change under it may use them.
TEST(HeldRecords, KeepsWhatItReadFirst) {
  TempDir dir;
  WriteBytes(dir.Path("msg.txt"), kBefore);
  HeldRecords records;
  ASSERT_EQ(records.ReadRec(dir.Path("msg.txt"), 1), u"one");
  fs::remove(dir.Path("msg.txt"));
  EXPECT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"two");
}

// A watch told what to answer: it hears no change, and accepts a file or not.
class ToldWatch : public ChangeWatch {
 public:
  explicit ToldWatch(bool accepts, int* watched) : accepts_(accepts), watched_(watched) {}
  bool Watch(const std::string&, const os::File& file) override {
    ++*watched_;
    return accepts_ && file.IsOpen();
  }
  bool Changed() override { return false; }

 private:
  bool accepts_;
  int* watched_;
};

// Only a file its watch accepts is held: one it refuses is read anew each time.
TEST(FileRecords, HoldsOnlyWhatItsWatchAccepts) {
  for (bool accepts : {true, false}) {
    TempDir dir;
    WriteBytes(dir.Path("msg.txt"), kBefore);
    int watched = 0;
    FileRecords records(std::make_unique<ToldWatch>(accepts, &watched));
    ASSERT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), u"two");
    WriteBytes(dir.Path("msg.txt"), Record("one") + Record("new"));
    EXPECT_EQ(records.ReadRec(dir.Path("msg.txt"), 2), accepts ? u"two" : u"new") << accepts;
    EXPECT_EQ(watched, accepts ? 1 : 2) << accepts;
  }
}

}  // namespace
}  // namespace tsuzuri::store
