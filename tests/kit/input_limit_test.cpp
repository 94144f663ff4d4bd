// SPDX-License-Identifier: MIT
// What the kit refuses to read: inputs larger than a story can hold (a small
// limit stands in for the real one), and folders it may not list.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "kit/pack.h"
#include "kit/story_input.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

const InputLimit kFour{4};

struct SizeCase {
  const char* name;
  const char* file;
  size_t bytes;
  bool accepted;
};

const SizeCase kSizes[] = {
    {"records_at_the_limit", "msg.txt", 4 * 256, true},
    {"records_one_byte_past", "msg.txt", 4 * 256 + 1, false},
    {"source_at_the_limit", "story.src", 4 * kSourceBytesPerRecord, true},
    {"source_one_byte_past", "story.src", 4 * kSourceBytesPerRecord + 1, false},
};

// A file of the given size: short comment lines for a source, empty records
// otherwise.
std::string Filler(const SizeCase& c) {
  if (std::string(c.file) == "msg.txt") return std::string(c.bytes, '\0');
  std::string text = "x\n";
  while (text.size() < c.bytes) text += "#\n";
  text.resize(c.bytes, '#');
  return text;
}

class InputSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(InputSize, IsRefusedPastTheLimitWithTheLimitNamed) {
  const SizeCase& c = GetParam();
  TempDir dir;
  dir.Write(c.file, Filler(c));
  std::ostringstream out;
  std::ostringstream err;
  StoryInput in;
  EXPECT_EQ(LoadStoryInput(dir.Path(), "", in, err, kFour), c.accepted) << err.str();
  bool records = std::string(c.file) == "msg.txt";
  int status = records ? UnpackFile(dir.Path(c.file), "-", out, err, kFour)
                       : PackFile(dir.Path(c.file), dir.Path("out.txt"), out, err, kFour);
  EXPECT_EQ(status, c.accepted ? 0 : 1) << err.str();
  if (!c.accepted) {
    std::string limit =
        records ? "at most 4 records of 256 bytes (1024 bytes)" : "at most 4096 bytes";
    EXPECT_NE(err.str().find(limit), std::string::npos) << err.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, InputSize, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return std::string(info.param.name); });

// A huge sparse file is refused by its size, before any of it is read.
TEST(InputSize, HugeSparseRecordFileIsRefusedUnread) {
  TempDir dir;
  int fd = ::open(dir.Path("msg.txt").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
  ::close(fd);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(UnpackFile(dir.Path("msg.txt"), "-", out, err), 1);
  EXPECT_NE(err.str().find("at most 32767 records of 256 bytes"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
}

TEST(InputSize, UnlistableFolderReportsThePermissionError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root lists any folder";
  TempDir dir;
  std::filesystem::create_directory(dir.Path("story"));
  ::chmod(dir.Path("story").c_str(), 0);
  std::ostringstream err;
  StoryInput in;
  EXPECT_FALSE(LoadStoryInput(dir.Path("story"), "", in, err));
  ::chmod(dir.Path("story").c_str(), 0755);
  EXPECT_NE(err.str().find("Permission denied"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("no msg.txt here"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tsuzuri::kit
