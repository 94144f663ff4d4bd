// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/store/lookup.h"
#include "support/story_folder.h"

namespace tsuzuri::store {
namespace {

using testing::StoryFolder;

// Checks how a file name written in a story, often with backslashes and in the wrong case, is
// turned into a real path and read. ResolveStoryPath finds the path, EscapesStoryFolder judges a
// name by its text alone, and ReadStoryFile returns either the bytes or a fault. The fixture
// supplies a folder of awkward names, while the tests on leaving the folder build their own tree
// and make its story folder the current one, since names are looked up from there.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"cg/Title.BMP", "Se/beep.wav", "msg.txt", "ＦＵＬＬ.png", "背景.bmp",
                             "a.png", "A.png", "odd\\name.txt", "Sub/x.txt"}) {
      folder_.Write(name, "x");
    }
  }
  StoryFolder folder_;
};

TEST_F(LookupTest, ResolvesByTheWindowsRulesOnlyWhenTheNameIsNotThere) {
  struct Case {
    const char* as_written;
    const char* resolved;
  };
  // Matching ignores case, in full-width letters too, and takes a run of backslashes as one
  // separator. A leading ".\" is dropped, but ".." stays in the result, as in Sub/../msg.txt. If
  // any part is not found, the whole name comes back unchanged, backslashes included, even where
  // its folder did match.
  const Case cases[] = {
      {"msg.txt", "msg.txt"},
      {"MSG.TXT", "msg.txt"},
      {"cg\\title.bmp", "cg/Title.BMP"},
      {"CG\\TITLE.bmp", "cg/Title.BMP"},
      {"cg/title.bmp", "cg/Title.BMP"},
      {"cg\\\\Title.BMP", "cg/Title.BMP"},
      {".\\cg\\Title.BMP", "cg/Title.BMP"},
      {"se\\BEEP.WAV", "Se/beep.wav"},
      {"ｆｕｌｌ.PNG", "ＦＵＬＬ.png"},
      {"背景.BMP", "背景.bmp"},
      {"sub\\..\\MSG.TXT", "Sub/../msg.txt"},
      {"CG\\", "cg/"},
      // A name that is there as written is used as written, case variants and all.
      {"a.png", "a.png"},
      {"A.png", "A.png"},
      {"odd\\name.txt", "odd\\name.txt"},
      // Of two case variants the first in byte order is taken.
      {"a.PNG", "A.png"},
      // Nothing matches: the name itself, so the open reports it missing.
      {"nothere.png", "nothere.png"},
      {"cg\\nothere.bmp", "cg\\nothere.bmp"},
      {"背景2.bmp", "背景2.bmp"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveStoryPath(c.as_written), c.resolved) << c.as_written;
  }
}

// What counts is the depth reached on the way: a/../b.png returns to the folder itself, while
// a/../../b.png goes one above it. Two dots that only begin or sit inside a longer name do not
// climb. A drive letter escapes even with no slash after it.
TEST(EscapesStoryFolderTest, AbsoluteNamesAndClimbingAboveTheFolder) {
  struct Case {
    const char* name;
    bool escapes;
  };
  const Case cases[] = {
      {"a.png", false},        {"cg\\a.png", false},
      {"./a.png", false},      {"a/../b.png", false},
      {"a\\..\\b.png", false}, {"..a.png", false},
      {"a..png", false},       {"", false},
      {"../a.png", true},      {"..\\a.png", true},
      {"a/../../b.png", true}, {"cg\\..\\..\\b", true},
      {"/etc/hosts", true},    {"\\windows\\x", true},
      {"C:\\x.png", true},     {"c:x.png", true},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapesStoryFolder(c.name), c.escapes) << c.name;
}

TEST(LookupOutsideTest, NeverLeavesTheStoryFolderByTheWindowsRules) {
  StoryFolder root;
  root.Write("Outside.png", "secret");
  root.MakeFolder("story");
  std::filesystem::current_path(root.Root() / "story");
  // Outside.png would match if case were ignored, so the unchanged name shows that no search is
  // made above the folder.
  EXPECT_EQ(ResolveStoryPath("..\\outside.png"), "..\\outside.png");
  EXPECT_EQ(ResolveStoryPath("../Outside.png"), "../Outside.png");  // as written
  // Resolving to a path that exists is not permission to read it: the read makes its own check and
  // refuses.
  EXPECT_EQ(ReadStoryFile("../Outside.png", 100).fault, FileFault::kEscapes);
  EXPECT_EQ(ReadStoryFile((root.Root() / "Outside.png").string(), 100).fault, FileFault::kEscapes);
}

// Symlinks are judged by where they lead, not by how the name reads.
TEST(LookupOutsideTest, SymlinksLeadingOutOfTheFolderAreRefusedLikeClimbingNames) {
  StoryFolder root;
  root.Write("outside/x.bmp", "secret");
  root.Write("story/cg/real.bmp", "inside");
  std::filesystem::path story = root.Root() / "story";
  // A relative link target is followed from the folder that holds the link, so cg/real.bmp stays
  // inside the story and ../outside/x.bmp leaves it.
  std::filesystem::create_symlink("cg/real.bmp", story / "pic.bmp");
  std::filesystem::create_symlink("cg", story / "alias");
  std::filesystem::create_symlink("../outside/x.bmp", story / "out.bmp");
  std::filesystem::create_symlink(root.Root() / "outside", story / "far");
  std::filesystem::create_symlink("/", story / "root");
  std::filesystem::create_symlink("..", story / "up");
  std::filesystem::current_path(story);
  struct Case {
    const char* name;
    FileFault fault;
  };
  const Case cases[] = {
      {"pic.bmp", FileFault::kNone},
      {"alias\\real.bmp", FileFault::kNone},
      {"ALIAS\\REAL.BMP", FileFault::kNone},
      {"out.bmp", FileFault::kEscapes},
      {"far\\x.bmp", FileFault::kEscapes},
      {"root\\etc\\passwd", FileFault::kEscapes},
      {"up\\outside\\x.bmp", FileFault::kEscapes},
  };
  for (const Case& c : cases) {
    StoryFile file = ReadStoryFile(c.name, 100);
    EXPECT_EQ(file.fault, c.fault) << c.name;
    if (c.fault == FileFault::kEscapes) {
      EXPECT_EQ(FaultText(file), "outside the story's folder");
      EXPECT_TRUE(file.bytes.empty());
    }
  }
}

TEST_F(LookupTest, ReadsOnlyRegularFilesAndNeverBlocks) {
  folder_.MakeFolder("folder.png");
  // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  folder_.MakeFifo("pipe.wav");
  // One byte over the limit of 100 passed below. The expected size of 0 means that no cut-off part
  // of the file is returned.
  folder_.Write("big.wav", std::string(101, 'b'));
  folder_.Write("empty.wav", "");
  struct Case {
    const char* name;
    FileFault fault;
    size_t bytes;
  };
  const Case cases[] = {
      {"cg\\title.bmp", FileFault::kNone, 1},
      {"empty.wav", FileFault::kNone, 0},
      {"big.wav", FileFault::kTooLarge, 0},
      {"missing.wav", FileFault::kMissing, 0},
      {"cg\\missing.wav", FileFault::kMissing, 0},
      {"folder.png", FileFault::kFolder, 0},
      {"FOLDER.PNG", FileFault::kFolder, 0},
      {"pipe.wav", FileFault::kNotRegular, 0},
      {"", FileFault::kEmptyName, 0},
      {"..\\x.wav", FileFault::kEscapes, 0},
  };
  for (const Case& c : cases) {
    StoryFile file = ReadStoryFile(c.name, 100);
    EXPECT_EQ(file.fault, c.fault) << c.name;
    // An empty file and a failed read both give no bytes, so only the fault tells them apart.
    EXPECT_EQ(file.bytes.size(), c.bytes) << c.name;
    // This holds for kNone as well, so a text being there does not mean that the read failed.
    EXPECT_FALSE(FaultText(file).empty()) << c.name;
  }
}

// "msg.txt\0x" must not open msg.txt: the name stops nowhere but its end.
TEST_F(LookupTest, ANulInTheNameFindsNothing) {
  // The length is given because the literal would otherwise end at the NUL and become msg.txt, a
  // file that exists.
  const std::string name("msg.txt\0x", 9);
  EXPECT_EQ(ResolveStoryPath(name), name);
  EXPECT_EQ(ReadStoryFile(name, 100).fault, FileFault::kMissing);
}

TEST_F(LookupTest, VeryLongNamesFailCleanly) {
  // Linux commonly allows 255 bytes for one part of a path and 4096 for a whole one. The first
  // name has a single part of 304 bytes, and the third is 6009 bytes made of short parts.
  const std::string names[] = {
      std::string(300, 'n') + ".png",
      std::string(5000, 'n'),
      [] {
        std::string deep;
        for (int i = 0; i < 2000; ++i) deep += "cg\\";
        return deep + "title.bmp";
      }(),
      "cg\\" + std::string(70000, 'T'),
  };
  for (const std::string& name : names) {
    EXPECT_EQ(ResolveStoryPath(name), name) << name.size();
    StoryFile file = ReadStoryFile(name, 100);
    // Which fault is reported is left open; the name must only fail to read, without a crash.
    EXPECT_NE(file.fault, FileFault::kNone) << name.size();
  }
}

}  // namespace
}  // namespace tsuzuri::store
