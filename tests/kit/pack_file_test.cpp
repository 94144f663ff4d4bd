// SPDX-License-Identifier: MIT
// pack and unpack on files: the written record file, and a failed pack that
// leaves the old file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "kit/pack.h"
#include "kit/record_image.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

// Runs pack and unpack on real files and looks at the bytes on disk, the exit status and the
// messages. Success is judged by comparing whole record images, failure by the old file still
// being there with its position-stamped errors reported. The count taken here covers the entries
// directly in the folder: tests that expect two know that only the source and the record file
// remain, with no temporary file beside them.
int FilesIn(const TempDir& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(PackFile, WritesRecordsAndUnpacksBack) {
  TempDir dir;
  // @3 gives the next line the number 3, so record 2 exists without a line of its own and must
  // come out empty.
  dir.Write("story.src", "\\Nはじめ\\P\\#3\n@3\n終わり\\E\n");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(PackFile(dir.Path("story.src"), dir.Path("msg.txt"), out, err), 0) << err.str();
  std::string image = dir.Read("msg.txt");
  ASSERT_EQ(image.size(), 3u * 256);
  std::vector<RawRecord> records = SplitRecords(image);
  EXPECT_EQ(records[0].text, "\\N\x82\xCD\x82\xB6\x82\xDF\\P\\#3");
  EXPECT_EQ(records[1].text, "");
  // Three two-byte characters and the two bytes of \E make 8; the length field counts CP932 bytes,
  // not characters.
  EXPECT_EQ(records[2].length_field, 8);

  // The unpacked source may be spelled differently from story.src, so it is packed again and the
  // two images are compared.
  ASSERT_EQ(UnpackFile(dir.Path("msg.txt"), dir.Path("back.src"), out, err), 0);
  ASSERT_EQ(PackFile(dir.Path("back.src"), dir.Path("again.txt"), out, err), 0);
  EXPECT_EQ(dir.Read("again.txt"), image);
}

TEST(PackFile, WritesBesideTheSourceByDefault) {
  struct Case {
    std::string source;
    std::string records;
  };
  const std::vector<Case> cases = {
      {"story/story.src", "story/msg.txt"},
      {"story.src", "msg.txt"},
      {"/abs/dir/x.src", "/abs/dir/msg.txt"},
  };
  // A bare file name must give a bare result, not one with a leading slash.
  for (const Case& c : cases) EXPECT_EQ(RecordFileBeside(c.source), c.records) << c.source;
}

TEST(PackFile, FailedPackLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  dir.Write("msg.txt", "old contents");
  dir.Write("story.src", "fine\n" + std::string(255, 'x') + "\nbad😀\n");
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("story.src"), dir.Path("msg.txt"), out, err), 1);
  EXPECT_EQ(dir.Read("msg.txt"), "old contents");
  EXPECT_EQ(FilesIn(dir), 2);
  std::string src = dir.Path("story.src");
  EXPECT_NE(err.str().find(src + ":2:255: error: record 2 is 255 bytes long"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find(src + ":3:4: error:"), std::string::npos) << err.str();
}

TEST(PackFile, ReplacesTheOldFileWhole) {
  TempDir dir;
  // The old file holds ten records and the new one a single record. Writing over the start without
  // cutting the rest would leave nine old records behind.
  dir.Write("msg.txt", std::string(10 * 256, 'o'));
  dir.Write("story.src", "new\n");
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(PackFile(dir.Path("story.src"), dir.Path("msg.txt"), out, err), 0);
  EXPECT_EQ(dir.Read("msg.txt"), JoinRecords({"new"}));
  EXPECT_EQ(FilesIn(dir), 2);
}

TEST(PackFile, UnpackNamesDamagedRecords) {
  TempDir dir;
  // The length field claims 9 bytes and only 2 follow. The explicit size 4 is needed because the
  // zero byte would otherwise end the string early.
  dir.Write("msg.txt", JoinRecords({"a"}) + std::string("\x09\x00xy", 4));
  std::ostringstream out;
  std::ostringstream err;
  // Damage is a warning, not a failure: unpack still returns 0 and keeps the bytes it found.
  ASSERT_EQ(UnpackFile(dir.Path("msg.txt"), "-", out, err), 0);
  EXPECT_NE(err.str().find("msg.txt:2: warning: record is damaged"), std::string::npos)
      << err.str();
  EXPECT_NE(out.str().find("# record 2 is damaged"), std::string::npos);
  EXPECT_NE(out.str().find("\nxy\n"), std::string::npos);
}

TEST(PackFile, MissingInputsAreReported) {
  TempDir dir;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("none.src"), dir.Path("msg.txt"), out, err), 1);
  EXPECT_EQ(UnpackFile(dir.Path("none.txt"), "-", out, err), 1);
  EXPECT_NE(err.str().find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace tsuzuri::kit
