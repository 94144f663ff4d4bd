// SPDX-License-Identifier: MIT
// Replacing an output file whole: a write killed halfway leaves the old file
// and nothing lasting beside it, a failed write is reported and cleans up, and
// the next write removes only the leftovers of killed writes to that name.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/os/replace_file.h"
#include "kit/file_io.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

namespace fs = std::filesystem;
using os::TempKind;
using testing::TempDir;

// Larger than the file size limit the children write under.
const std::string kBig(1 << 20, 'n');
constexpr rlim_t kFileSizeLimit = 64 * 1024;

// The names in the folder, sorted.
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Root()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool HasUnnamedFiles(const TempDir& dir) {
  int fd = ::open(dir.Path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// Runs body in a child process whose files may not grow past kFileSizeLimit;
// returns its wait status. A write past the limit kills the child with
// SIGXFSZ, as a kill -9 would in the middle of the write, unless the child
// ignores that signal (then the write fails with EFBIG).
int UnderFileSizeLimit(bool ignore_signal, const std::function<bool()>& body) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    rlimit no_core{0, 0};
    rlimit size{kFileSizeLimit, kFileSizeLimit};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::setrlimit(RLIMIT_FSIZE, &size);
    if (ignore_signal) ::signal(SIGXFSZ, SIG_IGN);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

os::ReplaceOptions Through(TempKind kind) {
  os::ReplaceOptions options;
  options.temp = kind;
  return options;
}

struct KilledCase {
  const char* why;
  TempKind kind;
  bool unnamed;  // the write goes through an unnamed file: nothing named is ever left
};

void PrintTo(const KilledCase& c, std::ostream* os) { *os << c.why; }

class KilledWrite : public ::testing::TestWithParam<KilledCase> {};

const KilledCase kKilledCases[] = {
    {"through an unnamed file", TempKind::kUnnamedFirst, true},
    {"through a named temporary file", TempKind::kNamed, false},
};

TEST_P(KilledWrite, LeavesTheOldFileAndNothingLasting) {
  const KilledCase& c = GetParam();
  TempDir dir;
  if (c.unnamed && !HasUnnamedFiles(dir)) GTEST_SKIP() << "no O_TMPFILE here";
  const std::string target = dir.Path("msg.txt");
  dir.Write("msg.txt", "old");
  int status = UnderFileSizeLimit(false, [&] {
    std::string reason;
    std::ostringstream out;
    if (c.kind == TempKind::kNamed) return os::ReplaceFile(target, kBig, Through(c.kind)).Ok();
    return WriteOutput(target, kBig, out, reason);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(dir.Read("msg.txt"), "old");
  if (c.unnamed) {
    EXPECT_EQ(Names(dir), std::vector<std::string>{"msg.txt"});
  } else {
    EXPECT_EQ(Names(dir).size(), 2u);  // the killed write's temporary file
  }
  // The next write to that name leaves only the new file.
  std::string reason;
  std::ostringstream out;
  ASSERT_TRUE(WriteOutput(target, "new", out, reason)) << reason;
  EXPECT_EQ(dir.Read("msg.txt"), "new");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"msg.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ways, KilledWrite, ::testing::ValuesIn(kKilledCases),
                         testing::CaseNameFromWhy());

class FailedWrite : public ::testing::TestWithParam<KilledCase> {};

TEST_P(FailedWrite, IsReportedAndLeavesTheOldFileAlone) {
  const KilledCase& c = GetParam();
  TempDir dir;
  const std::string target = dir.Path("msg.txt");
  dir.Write("msg.txt", "old");
  int status = UnderFileSizeLimit(true, [&] {
    const os::WriteResult written = os::ReplaceFile(target, kBig, Through(c.kind));
    return !written.Ok() && os::WriteFaultText(written) == std::strerror(EFBIG);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported as too large";
  EXPECT_EQ(dir.Read("msg.txt"), "old");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"msg.txt"});
}

INSTANTIATE_TEST_SUITE_P(Ways, FailedWrite, ::testing::ValuesIn(kKilledCases),
                         testing::CaseNameFromWhy());

// What may stand beside the target under a temporary file's name, and whether
// the next write removes it. make returns false where the case cannot be made.
struct NeighbourCase {
  const char* name;
  std::function<bool(const TempDir&, const std::string& name)> make;
  bool removed;
};

bool PlainFile(const TempDir& dir, const std::string& name) {
  dir.Write(name, "leftover");
  return true;
}

const NeighbourCase kNeighbours[] = {
    {"msg.txt.tmp-Ab12Cd", PlainFile, true},
    {"msg.txt.tmp-000000", PlainFile, true},
    {"msg.txt.tmp-abcde", PlainFile, false},    // five, not six
    {"msg.txt.tmp-abcdefg", PlainFile, false},  // seven
    {"msg.txt.tmp-ab.c12", PlainFile, false},
    {"other.txt.tmp-Ab12Cd", PlainFile, false},  // another target's
    {"msg.txt.tmp-Folder",
     [](const TempDir& d, const std::string& n) { return fs::create_directory(d.Path(n)); }, false},
    {"msg.txt.tmp-Link01",
     [](const TempDir& d, const std::string& n) {
       d.Write("secret", "secret");
       fs::create_symlink(d.Path("secret"), d.Path(n));
       return true;
     },
     false},
    {"msg.txt.tmp-Hard01",
     [](const TempDir& d, const std::string& n) {
       d.Write("kept", "kept");
       fs::create_hard_link(d.Path("kept"), d.Path(n));
       return true;
     },
     false},
    {"msg.txt.tmp-Other1",
     [](const TempDir& d, const std::string& n) {
       d.Write(n, "someone else's");
       return ::geteuid() == 0 && ::chown(d.Path(n).c_str(), 4242, 4242) == 0;
     },
     false},
};

TEST(StaleTemps, OnlyLeftoversOfKilledWritesToThatNameAreRemoved) {
  TempDir dir;
  std::vector<const NeighbourCase*> made;
  for (const NeighbourCase& c : kNeighbours) {
    if (c.make(dir, c.name)) made.push_back(&c);
  }
  // A write still going on holds a lock on its temporary file.
  dir.Write("msg.txt.tmp-Live01", "live");
  int live = ::open(dir.Path("msg.txt.tmp-Live01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  dir.Write("msg.txt", "old");

  std::string reason;
  std::ostringstream out;
  ASSERT_TRUE(WriteOutput(dir.Path("msg.txt"), "new", out, reason)) << reason;
  ::close(live);

  EXPECT_EQ(dir.Read("msg.txt"), "new");
  EXPECT_TRUE(fs::exists(dir.Path("msg.txt.tmp-Live01"))) << "a live write's file was taken";
  for (const NeighbourCase* c : made) {
    EXPECT_EQ(!fs::exists(fs::symlink_status(dir.Path(c->name))), c->removed) << c->name;
  }
  EXPECT_EQ(dir.Read("secret"), "secret");
  EXPECT_EQ(dir.Read("kept"), "kept");
  // Once its write is gone, the next write takes the live one's file too.
  EXPECT_EQ(os::RemoveStaleTemps(dir.Path("msg.txt")), 1);
}

TEST(StaleTemps, ATargetWithoutAFolderPartLooksInTheWorkingFolder) {
  TempDir dir;
  dir.Write("msg.txt.tmp-Ab12Cd", "leftover");
  std::string reason;
  std::ostringstream out;
  fs::path was = fs::current_path();
  fs::current_path(dir.Root());
  bool written = WriteOutput("msg.txt", "new", out, reason);
  fs::current_path(was);
  ASSERT_TRUE(written) << reason;
  EXPECT_EQ(Names(dir), std::vector<std::string>{"msg.txt"});
}

}  // namespace
}  // namespace tsuzuri::kit
