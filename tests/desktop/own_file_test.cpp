// SPDX-License-Identifier: MIT
// The reader's own files on disk: what a read takes and refuses, and that a
// write that fails at any step leaves the old file byte for byte.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "desktop/own_file.h"
#include "support/failing_calls.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

using tsuzuri::testing::Failing;
using tsuzuri::testing::FailingCalls;
using tsuzuri::testing::TempDir;
namespace fs = std::filesystem;

// Puts a file, link, FIFO or folder at the name "save" in a fresh temporary folder, calls
// ReadOwnFile or WriteOwnFile, and compares both the reported problem and what is left on disk.
// Names lists the folder after a write, so a leftover new file shows up as an extra entry.
// Failures of single system calls are injected through FailingCalls. The last test instead forks a
// child that fills a small tmpfs and reports through its exit code. kCap is the byte limit the
// table cases pass in; the child uses a far larger one.
constexpr size_t kCap = 64;

// Nothing but the given names in the folder: no new file left behind.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.Root()))
    names.push_back(entry.path().filename());
  // directory_iterator gives no promised order, so the names are sorted before they are compared
  // with a fixed list such as {"save", "target"}.
  std::sort(names.begin(), names.end());
  return names;
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything and must
// do all their work through the TempDir they are given.
struct ReadCase {
  const char* why;
  void (*make)(const TempDir& dir);  // makes dir/"save"
  FileProblem problem;
};

TEST(OwnFileTest, ReadsOnlyARegularFileWithinTheCap) {
  const ReadCase cases[] = {
      {"a regular file", [](const TempDir& d) { d.Write("save", "{}"); }, FileProblem::kNone},
      {"exactly the cap", [](const TempDir& d) { d.Write("save", std::string(kCap, 'x')); },
       FileProblem::kNone},
      {"nothing there", [](const TempDir&) {}, FileProblem::kMissing},
      {"one byte over the cap",
       [](const TempDir& d) { d.Write("save", std::string(kCap + 1, 'x')); },
       FileProblem::kTooLarge},
      {"a symlink to a file of the test's own",
       [](const TempDir& d) {
         // The target is a regular file of two bytes, well within the cap, so the link itself is
         // the sole ground for a refusal.
         d.Write("secret", "{}");
         fs::create_symlink(d.Path("secret"), d.Path("save"));
       },
       FileProblem::kLink},
      {"a symlink to an endless device",
       [](const TempDir& d) { fs::create_symlink("/dev/zero", d.Path("save")); },
       FileProblem::kLink},
      {"a FIFO with no writer",
       [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.Path("save").c_str(), 0600), 0); },
       FileProblem::kNotRegular},
      {"a folder", [](const TempDir& d) { fs::create_directory(d.Path("save")); },
       FileProblem::kNotRegular},
  };
  for (const ReadCase& c : cases) {
    // A new folder for each case: a FIFO or link left at "save" would otherwise change what the
    // next case meets.
    TempDir dir;
    c.make(dir);
    const FileRead read = ReadOwnFile(dir.Path("save"), kCap);
    EXPECT_EQ(read.status.problem, c.problem) << c.why;
    if (c.problem == FileProblem::kNone) {
      EXPECT_EQ(read.bytes, dir.Read("save")) << c.why;
    } else {
      // A refused read must hand back no partial bytes, and there must be words to show for the
      // problem, a missing file included.
      EXPECT_TRUE(read.bytes.empty()) << c.why;
      EXPECT_FALSE(ProblemText(read.status, kCap).empty()) << c.why;
    }
  }
}

TEST(OwnFileTest, WriteReplacesAFileOrALinkButNeverWritesThroughOne) {
  TempDir dir;
  EXPECT_TRUE(WriteOwnFile(dir.Path("save"), "first", kCap).Ok());
  EXPECT_EQ(dir.Read("save"), "first");
  // The mask keeps the nine read, write and execute bits and drops set-id and sticky bits from the
  // comparison. Expected here is 0600.
  EXPECT_EQ(fs::status(dir.Path("save")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
      << "a new save is the reader's alone";
  // 0740 differs from the 0600 of a new save, so the check below can tell kept permissions from
  // freshly set ones.
  fs::permissions(dir.Path("save"), fs::perms::owner_all | fs::perms::group_read);
  EXPECT_TRUE(WriteOwnFile(dir.Path("save"), "second", kCap).Ok());
  EXPECT_EQ(dir.Read("save"), "second");
  EXPECT_EQ(fs::status(dir.Path("save")).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read)
      << "a replaced file keeps its permissions";

  dir.Write("target", "the target's own bytes");
  fs::remove(dir.Path("save"));
  // "save" is now a link to "target". The write has to put a regular file in the link's place,
  // leaving the target's bytes as they were.
  fs::create_symlink(dir.Path("target"), dir.Path("save"));
  EXPECT_TRUE(WriteOwnFile(dir.Path("save"), "third", kCap).Ok());
  EXPECT_EQ(dir.Read("target"), "the target's own bytes");
  EXPECT_FALSE(fs::is_symlink(dir.Path("save")));
  EXPECT_EQ(dir.Read("save"), "third");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"save", "target"}));
}

TEST(OwnFileTest, WriteRefusesWhatIsNotAFileAndWhatIsTooLarge) {
  struct Case {
    const char* why;
    void (*make)(const TempDir& dir);
    std::string bytes;
    FileProblem problem;
  };
  const Case cases[] = {
      {"a FIFO at the name",
       [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.Path("save").c_str(), 0600), 0); }, "new",
       FileProblem::kNotRegular},
      {"a folder at the name", [](const TempDir& d) { fs::create_directory(d.Path("save")); },
       "new", FileProblem::kNotRegular},
      {"over the cap", [](const TempDir& d) { d.Write("save", "old"); }, std::string(kCap + 1, 'x'),
       FileProblem::kTooLarge},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.make(dir);
    // symlink_status looks at the name itself without opening it, so it works on the FIFO and the
    // folder too. The type is noted before the write to show afterwards that the refused write
    // replaced nothing.
    const fs::file_type before = fs::symlink_status(dir.Path("save")).type();
    const FileStatus status = WriteOwnFile(dir.Path("save"), c.bytes, kCap);
    EXPECT_EQ(status.problem, c.problem) << c.why;
    EXPECT_EQ(fs::symlink_status(dir.Path("save")).type(), before) << c.why;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"save"}) << c.why;
    // Only the over-the-cap case has a regular file to compare. Opening a FIFO to read would block
    // with no writer.
    if (before == fs::file_type::regular) {
      EXPECT_EQ(dir.Read("save"), "old") << c.why;
    }
  }
}

TEST(OwnFileTest, AFailedWriteLeavesTheOldFileByteForByte) {
  struct Case {
    const char* why;
    Failing failing;
    // The errno the failing call reports. It is 0 where the call claims success: a write that
    // takes nothing must still be told as a full disk, and one that lies must be caught by reading
    // the bytes back.
    int error;
    const char* says;
  };
  const Case cases[] = {
      {"the disk is full", Failing::kWrite, ENOSPC, "ディスクに空きがありません"},
      {"the disk fills up midway", Failing::kWriteAfterSome, ENOSPC, "ディスクに空きがありません"},
      {"the quota runs out", Failing::kWrite, EDQUOT, "ディスクの割り当てを使い切りました"},
      {"the write takes nothing", Failing::kWriteZero, 0, "ディスクに空きがありません"},
      {"the write says it wrote", Failing::kWriteLies, 0, "書いた内容を読み返せませんでした"},
      {"the flush to the disk fails", Failing::kSync, EIO, "ディスクの読み書きに失敗しました"},
      {"the close fails", Failing::kClose, EIO, "ディスクの読み書きに失敗しました"},
      {"the rename fails", Failing::kRename, EACCES, "書き込みが許されていません"},
      {"an error with no words of its own", Failing::kWrite, EXDEV, "システムのエラー"},
  };
  // 28 bytes against the 40 of the new save, both under the cap of 64, so neither size is a reason
  // to refuse and a mix of the two would show.
  const std::string old_save = "{\"the old save\": [1, 2, 3]}\n";
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("save", old_save);
    FailingCalls calls(c.failing, c.error);
    const FileStatus status = WriteOwnFile(dir.Path("save"), std::string(40, 'n'), kCap, calls);
    EXPECT_FALSE(status.Ok()) << c.why;
    EXPECT_EQ(dir.Read("save"), old_save) << c.why;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"save"}) << c.why << ": the new file is removed";
    // rfind with position 0 can match at index 0 alone, so this asks whether the text starts with
    // the expected words; details may follow them.
    EXPECT_EQ(ProblemText(status, kCap).rfind(c.says, 0), 0u)
        << c.why << ": " << ProblemText(status, kCap);
  }
}

// In a mount namespace of its own: a 64 KB tmpfs, filled, then a save over
// an old one. 77: this machine does not allow the mount.
int SaveOnAFullDisk(const std::string& folder) {
  if (::unshare(CLONE_NEWNS) != 0) return 77;
  // Makes every mount private, down the whole tree, before the tmpfs is mounted. With shared
  // propagation the new mount could appear in the parent's namespace as well.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (::mount("tsuzuri-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=64k,mode=0700") != 0) {
    return 77;
  }
  const std::string save = folder + "/save";
  const std::string old_save(1000, 'o');
  // The later checks run only while result is still 0, so the exit code names the first thing that
  // went wrong.
  int result = WriteOwnFile(save, old_save, 1 << 20).Ok() ? 0 : 10;
  { tsuzuri::testing::WriteBytes(folder + "/filler", std::string(256 * 1024, 'f')); }
  // The filler asks for 256 KB of a 64 KB mount, so this save should find no room. Its 5000 bytes
  // are far below the cap of 1 << 20, which rules out a refusal for size.
  const FileStatus status = WriteOwnFile(save, std::string(5000, 'n'), 1 << 20);
  if (result == 0 && status.Ok()) result = 11;
  if (result == 0 && !(status.problem == FileProblem::kSystem && status.error == ENOSPC))
    result = 12;
  if (result == 0 && tsuzuri::testing::ReadBytes(save) != old_save) result = 13;
  ::umount2(folder.c_str(), MNT_DETACH);
  return result;
}

TEST(OwnFileTest, ASaveOnARealFullDiskKeepsTheOldOne) {
  TempDir dir;
  fs::create_directory(dir.Path("small"));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child without running destructors or exit handlers, so the copied TempDir and
  // the test framework's state are left to the parent.
  if (child == 0) ::_exit(SaveOnAFullDisk(dir.Path("small")));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read, so it fails here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private tmpfs mount here";
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: the first save failed, 11: the save on the full disk "
         "succeeded, 12: it failed for another reason, 13: the old save changed";
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
