// SPDX-License-Identifier: MIT
// A story source played directly: packed in memory, read as the store reads
// a file, never written; a folder's stale source named on the way.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "core/error.h"
#include "kit/playable.h"
#include "kit/record_image.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

using testing::TempDir;

TEST(Playable, SourceIsPackedInMemoryAndNeverWritten) {
  TempDir dir;
  dir.Write("story.src", "はじめ\\P\\#3\n@3\n終わり\\E\n");
  std::ostringstream err;
  std::unique_ptr<store::RecordSource> records = OpenPlayable(dir.Path("story.src"), "p", err);
  ASSERT_NE(records, nullptr) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(records->ReadRec("msg.txt", 1), u"はじめ\\P\\#3");
  EXPECT_EQ(records->ReadRec("msg.txt", 2), u"");
  EXPECT_EQ(records->ReadRec("msg.txt", 3), u"終わり\\E");
  EXPECT_EQ(records->ReadRec("msg.txt", 4), u"");  // past the end, as in a file
  // Records count from 1, so 0 throws, while a number past the end reads as empty.
  EXPECT_THROW(records->ReadRec("msg.txt", 0), FatalError);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("msg.txt")));
}

TEST(Playable, SourceThatDoesNotPackPlaysNothing) {
  TempDir dir;
  dir.Write("story.src", "ok\n{oops}\n");
  std::ostringstream err;
  // One bad line refuses the whole source: the good first line is not played alone.
  EXPECT_EQ(OpenPlayable(dir.Path("story.src"), "prog", err), nullptr);
  EXPECT_NE(err.str().find("story.src:2:1: error: unknown escape {oops}"), std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find("prog: "), std::string::npos) << err.str();
}

TEST(Playable, FolderWarnsOfANewerSource) {
  TempDir dir;
  dir.Write("msg.txt", JoinRecords({"\\E"}));
  dir.Write("story.src", "\\E\n");
  auto source_time = std::filesystem::last_write_time(dir.Path("story.src"));
  // Times are set relative to the source, not left to the order of the writes: msg.txt an hour
  // older must warn, an hour newer must not. The warning never stops play.
  for (auto [offset, warned] : {std::pair{-1, true}, std::pair{1, false}}) {
    std::filesystem::last_write_time(dir.Path("msg.txt"), source_time + std::chrono::hours(offset));
    for (const std::string& path : {dir.Path(), dir.Path("msg.txt")}) {
      std::ostringstream err;
      EXPECT_NE(OpenPlayable(path, "p", err), nullptr);
      EXPECT_EQ(err.str().find("story.src is newer than") != std::string::npos, warned)
          << path << ": " << err.str();
    }
  }
}

}  // namespace
}  // namespace tsuzuri::kit
