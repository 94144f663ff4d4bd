// SPDX-License-Identifier: MIT
// The one bounded read of a regular file: each check, and the words it is
// reported in, on files made in a temp folder.

#include "core/os/read_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tsuzuri::os {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Tests the bounded read of a regular file and the File type that owns a descriptor. Each case
// builds its files in a fresh temp folder, reads one path under a request and compares the fault,
// its wording, the bytes and the size. A request sets a cap, says whether the whole file or just
// its head is wanted, and may name a folder that the file must lie in. The tests at the end cover
// reading into a byte vector and moving an open descriptor between owners.
struct ReadCase {
  const char* name;
  std::function<std::string(const TempDir&)> make;  // the path to read
  ReadRequest request;
  ReadFault fault;
  const char* text;   // ReadFaultText of the fault
  std::string bytes;  // what was read, when nothing stopped it
  // The size of the whole file, not of what was read: the head of a six-byte file gives 4 bytes
  // and size 6. It stays 0 on a fault.
  uint64_t size = 0;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The returned function holds its own copy of the bytes, since the parameter is gone by the time
// the test calls it.
std::function<std::string(const TempDir&)> FileOf(std::string bytes) {
  return [bytes](const TempDir& dir) {
    dir.Write("file", bytes);
    return dir.Path("file");
  };
}

std::string Fifo(const TempDir& dir) {
  // A FIFO without a writer blocks a plain open for reading, so a read that did not allow for this
  // would hang the test. A failure throws because GoogleTest's ASSERT macros need a function that
  // returns void.
  if (::mkfifo(dir.Path("fifo").c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  return dir.Path("fifo");
}

std::string Folder(const TempDir& dir) {
  fs::create_directory(dir.Path("folder"));
  return dir.Path("folder");
}

// inner/link -> ../secret: inside the temp folder, outside inner.
std::string LinkOut(const TempDir& dir) {
  fs::create_directory(dir.Path("inner"));
  dir.Write("secret", "not yours");
  // A relative target is resolved from the folder of the link, so this one leaves "inner".
  fs::create_symlink("../secret", dir.Path("inner/link"));
  return dir.Path("inner/link");
}

std::string LinkIn(const TempDir& dir) {
  fs::create_directory(dir.Path("inner"));
  dir.Write("inner/real", "yours");
  fs::create_symlink("real", dir.Path("inner/link"));
  return dir.Path("inner/link");
}

std::string Missing(const TempDir& dir) { return dir.Path("none"); }

// A regular file used as a folder makes the system answer "Not a directory". This counts as
// missing too, but keeps its own wording.
std::string ThroughAFile(const TempDir& dir) {
  dir.Write("file", "x");
  return dir.Path("file/below");
}

const ReadRequest kTen = Whole(10);
const ReadRequest kFour = Whole(4);
const ReadRequest kHeadFour = Head(4);

class ReadRegularFileTest : public ::testing::TestWithParam<ReadCase> {
 protected:
  // The request, with "inner" of the temp folder as its folder when it names one.
  ReadRequest RequestIn(const TempDir& dir) const {
    // The temp folder's path is not known until the test runs, so the case holds the bare name
    // "inner" and a copy of the request gets the full path.
    ReadRequest request = GetParam().request;
    if (!request.inside_folder.empty()) request.inside_folder = dir.Path(request.inside_folder);
    return request;
  }
};

TEST_P(ReadRegularFileTest, ChecksAndSays) {
  const ReadCase& c = GetParam();
  TempDir dir;
  std::string path = c.make(dir);
  FileRead<std::string> read = ReadRegularFile(path, RequestIn(dir));
  EXPECT_EQ(read.fault, c.fault);
  // The error number is needed besides the fault: two cases share kMissing and differ just in the
  // system's text.
  EXPECT_EQ(ReadFaultText(read.fault, read.error_number), c.text);
  EXPECT_EQ(read.bytes, c.bytes);
  EXPECT_EQ(read.size, c.size);
}

// With a cap of 4, "abcd" is read and "abcde" is refused without handing over a part of it, while
// a head request cuts a longer file short and is no fault. The link out of the folder is read both
// with and without a folder in the request, to show that the request alone makes it a fault.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFileTest,
    ::testing::Values(
        ReadCase{"regular", FileOf("abc"), kTen, ReadFault::kNone, "no fault", "abc", 3},
        ReadCase{"empty", FileOf(""), kTen, ReadFault::kNone, "no fault", "", 0},
        ReadCase{"at the cap", FileOf("abcd"), kFour, ReadFault::kNone, "no fault", "abcd", 4},
        ReadCase{"over the cap", FileOf("abcde"), kFour, ReadFault::kTooLarge, "file too large", "",
                 0},
        ReadCase{"head of a longer file", FileOf("abcdef"), kHeadFour, ReadFault::kNone, "no fault",
                 "abcd", 6},
        ReadCase{"FIFO", Fifo, kTen, ReadFault::kNotRegular,
                 "not a regular file (a FIFO or a device)", "", 0},
        ReadCase{"FIFO, head only", Fifo, kHeadFour, ReadFault::kNotRegular,
                 "not a regular file (a FIFO or a device)", "", 0},
        ReadCase{"folder", Folder, kTen, ReadFault::kFolder, "is a folder", "", 0},
        ReadCase{"missing", Missing, kTen, ReadFault::kMissing, "No such file or directory", "", 0},
        ReadCase{"below a file", ThroughAFile, kTen, ReadFault::kMissing, "Not a directory", "", 0},
        ReadCase{"symlink out of the folder", LinkOut, Whole(10, "inner"), ReadFault::kOutside,
                 "outside the folder", "", 0},
        ReadCase{"symlink out, folder not asked", LinkOut, kTen, ReadFault::kNone, "no fault",
                 "not yours", 9},
        ReadCase{"symlink inside the folder", LinkIn, Whole(10, "inner"), ReadFault::kNone,
                 "no fault", "yours", 5}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      std::string name;
      // GoogleTest allows letters, digits and underscores in these names and wants them unique, so
      // two cases must not differ in punctuation alone.
      for (char ch : std::string(info.param.name)) name += std::isalnum(ch) ? ch : '_';
      return name;
    });

TEST(ReadRegularFile, FillsAByteVectorAsWell) {
  TempDir dir;
  // 0xFF does not fit a signed char, so it shows that the bytes arrive unchanged as unsigned
  // values.
  dir.Write("file", "\x01\xFF");
  FileRead<std::vector<uint8_t>> read =
      ReadRegularFile<std::vector<uint8_t>>(dir.Path("file"), kTen);
  EXPECT_EQ(read.bytes, (std::vector<uint8_t>{0x01, 0xFF}));
}

TEST(File, AMovedDescriptorIsClosedOnceByItsLastOwner) {
  TempDir dir;
  dir.Write("file", "abc");
  Opened opened = OpenFile(dir.Path("file"), Access::kRead);
  ASSERT_TRUE(opened.file.IsOpen());
  File kept;
  {
    // The inner scope destroys this owner after it has passed the descriptor on. If a move left
    // the number behind, its destructor would close the file that kept now owns, and the Stat
    // below would fail.
    File moved = std::move(opened.file);
    EXPECT_FALSE(opened.file.IsOpen());
    kept = std::move(moved);
  }
  int error_number = 0;
  ASSERT_TRUE(Stat(kept, error_number).has_value()) << "closed by an owner it had left";
  EXPECT_EQ(kept.Close(), 0);
  EXPECT_FALSE(kept.IsOpen());
  // Close on a File that is not open gives 0, so an owner may call it again without checking
  // first.
  EXPECT_EQ(kept.Close(), 0) << "a second close touches no descriptor";
}

}  // namespace
}  // namespace tsuzuri::os
