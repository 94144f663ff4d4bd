// SPDX-License-Identifier: MIT
// The one safe replacement of a file: a write that fails at any system call,
// through an unnamed file or a named one, leaves the old file byte for byte
// and nothing beside it; a new file and a replaced one get their modes.

#include "core/os/replace_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/failing_calls.h"
#include "support/temp_dir.h"

namespace tsuzuri::os {
namespace {

namespace fs = std::filesystem;
using testing::Failing;
using testing::FailingCalls;
using testing::TempDir;

// More than two chunks of the read-back, so that its last chunk is a short one.
const std::string kNew(150 * 1024 + 17, 'n');
// Both tests run every case once for each of these, so the two ways of making the new file are
// held to the same results.
constexpr TempKind kBothWays[] = {TempKind::kUnnamedFirst, TempKind::kNamed};

// Directory iteration has no defined order, so the names are sorted to make the comparisons with a
// fixed list stable. A temporary file left behind shows up as an extra name.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Root()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const char* WayName(TempKind kind) {
  return kind == TempKind::kNamed ? "a named temporary file" : "an unnamed file";
}

// Each case makes one kind of call misbehave through options.calls, then checks the reported
// fault, the bytes of the old file and the directory listing. The new content is long and the old
// one short, so even a partial overwrite would change what Read returns.
TEST(ReplaceFileTest, AFailedCallLeavesTheOldFileByteForByteEitherWay) {
  struct Case {
    const char* why;
    Failing failing;
    // The errno given to the failing call, or 0 for the kinds that misbehave without raising an
    // error.
    int error;
    WriteFault fault;
    // What the result must report. It usually equals the injected errno, but a write that takes
    // nothing injects 0 and must still come back as ENOSPC. The kNotKept rows expect 0, because
    // there no call failed and only the content is wrong.
    int error_number;
  };
  const Case cases[] = {
      {"the disk is full", Failing::kWrite, ENOSPC, WriteFault::kSystem, ENOSPC},
      {"the disk fills up midway", Failing::kWriteAfterSome, ENOSPC, WriteFault::kSystem, ENOSPC},
      {"the quota runs out", Failing::kWrite, EDQUOT, WriteFault::kSystem, EDQUOT},
      {"the write takes nothing", Failing::kWriteZero, 0, WriteFault::kSystem, ENOSPC},
      {"the write says it wrote", Failing::kWriteLies, 0, WriteFault::kNotKept, 0},
      {"the disk changes a byte", Failing::kWriteGarbles, 0, WriteFault::kNotKept, 0},
      {"the flush to the disk fails", Failing::kSync, EIO, WriteFault::kSystem, EIO},
      {"the close fails", Failing::kClose, EIO, WriteFault::kSystem, EIO},
      {"the rename fails", Failing::kRename, EACCES, WriteFault::kSystem, EACCES},
      {"an uncommon errno", Failing::kWrite, EXDEV, WriteFault::kSystem, EXDEV},
  };
  const std::string old_file = "the old file's own bytes\n";
  for (TempKind kind : kBothWays) {
    for (const Case& c : cases) {
      // A fresh directory for each case keeps a leftover of one case from being counted against
      // the next.
      TempDir dir;
      dir.Write("save", old_file);
      // The options hold only a pointer to this object, so it has to live until ReplaceFile
      // returns.
      FailingCalls calls(c.failing, c.error);
      ReplaceOptions options;
      options.temp = kind;
      options.calls = &calls;
      const WriteResult written = ReplaceFile(dir.Path("save"), kNew, options);
      const std::string what = std::string(c.why) + ", through " + WayName(kind);
      EXPECT_EQ(written.fault, c.fault) << what;
      EXPECT_EQ(written.error_number, c.error_number) << what;
      EXPECT_EQ(dir.Read("save"), old_file) << what;
      EXPECT_EQ(Names(dir), std::vector<std::string>{"save"}) << what << ": the new file is gone";
      // Only a system fault carries an errno to turn into text; the kNotKept rows have none to
      // compare with strerror.
      if (c.fault == WriteFault::kSystem) {
        EXPECT_EQ(WriteFaultText(written), std::strerror(c.error_number)) << what;
      }
    }
  }
}

TEST(ReplaceFileTest, ANewFileTakesItsModeAndAReplacedOneKeepsItsOwn) {
  struct Case {
    const char* why;
    NewFileMode new_file_mode;
    fs::perms old;  // fs::perms::unknown: no file there before
    fs::perms expected;
  };
  using fs::perms;
  const perms kOwnerRw = perms::owner_read | perms::owner_write;
  const perms kShared = kOwnerRw | perms::group_read | perms::others_read;
  // This is 0740, which differs from both new-file modes, 0600 and 0644. A replacement that
  // wrongly took a new file's mode would therefore be noticed.
  const perms kOld = kOwnerRw | perms::owner_exec | perms::group_read;
  const Case cases[] = {
      {"a new file meant for its owner alone", NewFileMode::kOwnerOnly, perms::unknown, kOwnerRw},
      {"a new file under the umask", NewFileMode::kUmask, perms::unknown, kShared},
      {"an old file replaced for its owner", NewFileMode::kOwnerOnly, kOld, kOld},
      {"an old file replaced under the umask", NewFileMode::kUmask, kOld, kOld},
  };
  // The umask belongs to the whole process, so it is pinned here and put back after the loops.
  // With 022 a file asked for as 0666 ends up as 0644, which is kShared, whatever the environment
  // had set.
  const mode_t was = ::umask(022);
  for (TempKind kind : kBothWays) {
    for (const Case& c : cases) {
      TempDir dir;
      if (c.old != perms::unknown) {
        dir.Write("file", "old");
        // The mode is set explicitly because the one the file was created with depends on the
        // umask.
        fs::permissions(dir.Path("file"), c.old);
      }
      ReplaceOptions options;
      options.temp = kind;
      options.new_file_mode = c.new_file_mode;
      const std::string what = std::string(c.why) + ", through " + WayName(kind);
      ASSERT_TRUE(ReplaceFile(dir.Path("file"), kNew, options).Ok()) << what;
      EXPECT_EQ(dir.Read("file"), kNew) << what;
      EXPECT_EQ(fs::status(dir.Path("file")).permissions() & perms::all, c.expected) << what;
      EXPECT_EQ(Names(dir), std::vector<std::string>{"file"}) << what;
    }
  }
  ::umask(was);
}

}  // namespace
}  // namespace tsuzuri::os
