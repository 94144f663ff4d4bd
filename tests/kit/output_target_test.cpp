// SPDX-License-Identifier: MIT
// Where pack writes: each kind of output target and what must become of it.
// A name is never replaced by something it did not hold: a symlink stays a
// link, a FIFO or device stays what it is, a file keeps its mode.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <sstream>

#include "kit/pack.h"
#include "kit/record_image.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The bytes that packing the source line "new" must give. Targets start with "old" or with
// nothing, so finding these bytes shows that the write took place.
const std::string kImage = JoinRecords({"new"});

// Uses lstat, so a symlink is reported as a link and not as the file it leads to. If the call
// fails, the zeroed struct gives mode 0, which no S_IS check accepts.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode;
}

// One kind of target. The test calls make, packs to the path it returns, and then calls check with
// the same folder and path.
struct TargetCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Makes the target in dir and returns the -o argument.
  std::function<std::string(const TempDir&)> make;
  // When false, PackFile must return 1 and say "cannot write".
  bool written;
  // Checks what the target is afterwards (dir, the -o argument, stdout text).
  std::function<void(const TempDir&, const std::string&, const std::string&)> check;
};

std::string Fifo(const TempDir& dir) {
  std::string path = dir.Path("pipe");
  ::mkfifo(path.c_str(), 0600);
  return path;
}

const TargetCase kTargets[] = {
    {"absent", [](const TempDir& d) { return d.Path("msg.txt"); }, true,
     [](const TempDir& d, const std::string&, const std::string&) {
       // umask can be read only by setting it, so the second call puts the old value back.
       mode_t mask = ::umask(0);
       ::umask(mask);
       // A new file gets the usual mode: with a umask of 022 that is 0644.
       EXPECT_EQ(ModeOf(d.Path("msg.txt")) & 0777, 0666 & ~mask);
       EXPECT_EQ(d.Read("msg.txt"), kImage);
     }},
    {"file_0600",
     [](const TempDir& d) {
       d.Write("msg.txt", "old");
       ::chmod(d.Path("msg.txt").c_str(), 0600);
       return d.Path("msg.txt");
     },
     true,
     [](const TempDir& d, const std::string&, const std::string&) {
       // The mask 07777 also covers the set-id and sticky bits, so none of them may appear.
       EXPECT_EQ(ModeOf(d.Path("msg.txt")) & 07777, 0600u);
       EXPECT_EQ(d.Read("msg.txt"), kImage);
     }},
    {"symlink",
     [](const TempDir& d) {
       fs::create_directory(d.Path("real"));
       d.Write("real/msg.txt", "old");
       // A relative link target is resolved from the link's own folder, so this leads to
       // real/msg.txt.
       fs::create_symlink("real/msg.txt", d.Path("link.txt"));
       return d.Path("link.txt");
     },
     true,
     [](const TempDir& d, const std::string& link, const std::string&) {
       EXPECT_TRUE(S_ISLNK(ModeOf(link)));
       EXPECT_EQ(d.Read("real/msg.txt"), kImage);
     }},
    {"dangling_symlink",
     [](const TempDir& d) {
       fs::create_symlink("made.txt", d.Path("link.txt"));
       return d.Path("link.txt");
     },
     true,
     [](const TempDir& d, const std::string& link, const std::string&) {
       EXPECT_TRUE(S_ISLNK(ModeOf(link)));
       // Writing through a link to a missing file must create that file and leave the link in
       // place.
       EXPECT_EQ(d.Read("made.txt"), kImage);
     }},
    {"dev_null", [](const TempDir&) { return std::string("/dev/null"); }, true,
     [](const TempDir&, const std::string&, const std::string&) {
       EXPECT_TRUE(S_ISCHR(ModeOf("/dev/null")));
     }},
    {"standard_output", [](const TempDir&) { return std::string("-"); }, true,
     [](const TempDir& d, const std::string&, const std::string& out) {
       EXPECT_EQ(out, kImage);
       EXPECT_FALSE(fs::exists(d.Path("-")));
     }},
    {"dev_full", [](const TempDir&) { return std::string("/dev/full"); }, false,
     [](const TempDir&, const std::string&, const std::string&) {
       EXPECT_TRUE(S_ISCHR(ModeOf("/dev/full")));
     }},
    {"folder",
     [](const TempDir& d) {
       fs::create_directory(d.Path("sub"));
       return d.Path("sub");
     },
     false,
     [](const TempDir&, const std::string& sub, const std::string&) {
       // An empty folder also shows that no temporary file was left inside it; the loop in the
       // test looks only at the top folder.
       EXPECT_TRUE(fs::is_empty(sub));
     }},
    {"symlink_loop",
     [](const TempDir& d) {
       // The two links lead to each other, so resolving either one fails.
       fs::create_symlink("b", d.Path("a"));
       fs::create_symlink("a", d.Path("b"));
       return d.Path("a");
     },
     false, [](const TempDir&, const std::string&, const std::string&) {}},
};

class OutputTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTarget, IsWrittenAsItsKindRequires) {
  const TargetCase& c = GetParam();
  TempDir dir;
  dir.Write("story.src", "new\n");
  std::string target = c.make(dir);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("story.src"), target, out, err), c.written ? 0 : 1) << err.str();
  if (!c.written) {
    EXPECT_NE(err.str().find("cannot write"), std::string::npos) << err.str();
  }
  c.check(dir, target, out.str());
  // Runs for failed writes too: a temporary file must be gone whether or not the target was
  // written.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
        << "left behind: " << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputTarget, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputTarget, FifoIsWrittenIntoAndStaysAFifo) {
  TempDir dir;
  dir.Write("story.src", "new\n");
  std::string fifo = Fifo(dir);
  // Opening a FIFO for writing waits until a reader opens it, so the reader has to run in its own
  // thread. launch::async makes sure of that; a deferred call would not start until get.
  auto reader = std::async(std::launch::async, [&] { return dir.Read("pipe"); });
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("story.src"), fifo, out, err), 0) << err.str();
  // Checks that the reader has seen the end of the data before its result is taken.
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(reader.get(), kImage);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
}

TEST(OutputTarget, ReadOnlyFolderIsReportedAndLeftAsItWas) {
  // Permission bits do not hold root back, so the write would succeed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  dir.Write("story.src", "new\n");
  // Mode 0555 forbids creating or renaming entries in the folder, even though msg.txt itself is
  // writable. Write permission is given back before the last check, since without it the entries
  // could not be removed.
  fs::create_directory(dir.Path("ro"));
  dir.Write("ro/msg.txt", "old");
  ::chmod(dir.Path("ro").c_str(), 0555);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("story.src"), dir.Path("ro/msg.txt"), out, err), 1);
  EXPECT_NE(err.str().find("Permission denied"), std::string::npos) << err.str();
  ::chmod(dir.Path("ro").c_str(), 0755);
  EXPECT_EQ(dir.Read("ro/msg.txt"), "old");
}

// Reading a file while replacing it would lose it, through a link or not.
TEST(OutputTarget, TheInputItselfIsRefused) {
  TempDir dir;
  dir.Write("story.src", "new\n");
  // The second call names the input through this link, so comparing the two paths as text would
  // not be enough.
  fs::create_symlink("story.src", dir.Path("alias.src"));
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(PackFile(dir.Path("story.src"), dir.Path("story.src"), out, err), 1);
  EXPECT_EQ(PackFile(dir.Path("story.src"), dir.Path("alias.src"), out, err), 1);
  EXPECT_EQ(dir.Read("story.src"), "new\n");

  dir.Write("msg.txt", kImage);
  EXPECT_EQ(UnpackFile(dir.Path("msg.txt"), dir.Path("msg.txt"), out, err), 1);
  EXPECT_EQ(dir.Read("msg.txt"), kImage);
  EXPECT_NE(err.str().find("the output is the input file"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tsuzuri::kit
