// SPDX-License-Identifier: MIT
// A story in several files: chapters are read in the order the source names
// them, only from the story's own folder, and every refusal names its line.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kit/pack.h"
#include "kit/record_image.h"
#include "kit/story_input.h"
#include "support/temp_dir.h"

namespace tsuzuri::kit {
namespace {

namespace fs = std::filesystem;

// A case either packs or is refused, and an empty error selects which: then records is compared,
// otherwise the error is. File names are relative to the scratch folder.
struct IncludeCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // story/story.src first
  std::vector<std::string> records;                        // what pack writes, when it does
  std::string error;  // the first line on err, "S/" for the scratch folder; "" when it packs
};

// Files outside the story folder, for the cases that try to reach them.
void WriteOutside(const testing::TempDir& dir) {
  dir.Write("secret.src", "the secret\n");
  fs::create_directories(dir.Path("story"));
  // Neither link has ".." in its name, so a check on the written path alone would let them
  // through. The first leads to a file; the second leads to the scratch folder, which makes
  // up/secret.src a real file.
  fs::create_symlink(dir.Path("secret.src"), dir.Path("story/link.src"));
  fs::create_symlink(dir.Path(), dir.Path("story/up"));
}

// Swaps the scratch folder's name, which differs from run to run, for S/, so messages can be
// compared with fixed text. The root is passed with its closing slash. Text without a line break
// is taken whole.
std::string FirstLine(const std::string& text, const std::string& root) {
  std::string line = text.substr(0, text.find('\n'));
  for (size_t at = line.find(root); at != std::string::npos; at = line.find(root, at))
    line.replace(at, root.size(), "S/");
  return line;
}

// In the first case records are numbered across files in reading order: one, two, three, four,
// last. So {@three} in story.src becomes 3 although the label stands in a chapter read later, and
// {@end} becomes 4. The label lines themselves take no number. In the second case d.src is looked
// up in sub, beside the chapter that names it.
TEST(Includes, ChaptersAreReadInOrderFromTheStoryFolderOnly) {
  const std::vector<IncludeCase> cases = {
      {"chapters in the order named",
       {{"story/story.src", "one\\#{@three}\n@include b.src\n@include sub/c.src\nlast\n"},
        {"story/b.src", "two\n"},
        {"story/sub/c.src", "@three\nthree\\#{@end}\n@end\nfour\n"}},
       {"one\\#3", "two", "three\\#4", "four", "last"},
       ""},
      {"a chapter may include the next, from its own folder",
       {{"story/story.src", "@include sub/c.src\n"},
        {"story/sub/c.src", "c\n@include d.src\n"},
        {"story/sub/d.src", "d\n"}},
       {"c", "d"},
       ""},
      {"a missing chapter",
       {{"story/story.src", "a\n@include none.src\n"}},
       {},
       "S/story/story.src:2:2: error: cannot include none.src: "},
      {"an include cycle",
       {{"story/story.src", "a\n@include b.src\n"}, {"story/b.src", "b\n@include story.src\n"}},
       {},
       "S/story/b.src:2:2: error: S/story/story.src is already being read: an include cycle"},
      {"an absolute path",
       {{"story/story.src", "@include /etc/hostname\n"}},
       {},
       "S/story/story.src:1:2: error: cannot include /etc/hostname: an included file is named "
       "from the including file's folder, not from /"},
      {"a path that climbs out",
       {{"story/story.src", "@include ../secret.src\n"}},
       {},
       "S/story/story.src:1:2: error: cannot include ../secret.src: it lies outside the "
       "story's folder"},
      {"a symlink that leads out",
       {{"story/story.src", "@include link.src\n"}},
       {},
       "S/story/story.src:1:2: error: cannot include link.src: it lies outside the story's "
       "folder"},
      {"a folder symlink that leads out",
       {{"story/story.src", "@include up/secret.src\n"}},
       {},
       "S/story/story.src:1:2: error: cannot include up/secret.src: it lies outside the "
       "story's folder"},
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    WriteOutside(dir);
    for (const auto& [file, text] : c.files) {
      // Chapters may lie in subfolders such as story/sub, which must exist before the file is
      // written.
      fs::create_directories(fs::path(dir.Path(file)).parent_path());
      dir.Write(file, text);
    }
    std::ostringstream out, err;
    int status = PackFile(dir.Path("story/story.src"), dir.Path("story/msg.txt"), out, err);
    if (c.error.empty()) {
      EXPECT_EQ(status, 0) << err.str();
      // Compares the whole file, so a missing, extra or misplaced record shows up.
      EXPECT_EQ(dir.Read("story/msg.txt"), JoinRecords(c.records));
    } else {
      EXPECT_EQ(status, 1);
      // Only as much of the message as the case gives is compared, because the one for a missing
      // chapter goes on with further text after the colon.
      EXPECT_EQ(FirstLine(err.str(), dir.Path() + "/").substr(0, c.error.size()), c.error);
      // A refused source must not leave a msg.txt behind, not even a partial one.
      EXPECT_FALSE(fs::exists(dir.Path("story/msg.txt")));
    }
  }
}

// A chapter edited after packing makes the folder's msg.txt stale, as its main source would.
TEST(Includes, AChapterNewerThanMsgTxtIsStale) {
  // The inner include is written with quotes and trailing blanks, so the staleness check has to
  // read that form as packing does.
  testing::TempDir dir;
  dir.Write("story.src", "@include part/two.src\n");
  fs::create_directories(dir.Path("part"));
  dir.Write("part/two.src", "two\\E\n@include \"three.src\"  \n");
  dir.Write("part/three.src", "three\n");
  std::ostringstream out, err;
  ASSERT_EQ(PackFile(dir.Path("story.src"), dir.Path("msg.txt"), out, err), 0);
  // An empty answer means that no source is newer than msg.txt.
  EXPECT_EQ(NewerSource(dir.Root(), dir.Path("msg.txt")), "");
  auto packed = fs::last_write_time(dir.Path("msg.txt"));
  // File times are set by hand, five seconds either side of the packing, so the test needs no
  // waiting and does not depend on the clock's resolution. The main source is made older, which
  // leaves the chapter as the one possible answer.
  fs::last_write_time(dir.Path("story.src"), packed - std::chrono::seconds(5));
  fs::last_write_time(dir.Path("part/two.src"), packed + std::chrono::seconds(5));
  EXPECT_EQ(NewerSource(dir.Root(), dir.Path("msg.txt")), dir.Path("part/two.src"));
  // A chapter the chapter includes counts as well.
  fs::last_write_time(dir.Path("part/two.src"), packed - std::chrono::seconds(5));
  // With the chapter set back the answer is empty again, so the next result can come from
  // three.src alone.
  EXPECT_EQ(NewerSource(dir.Root(), dir.Path("msg.txt")), "");
  fs::last_write_time(dir.Path("part/three.src"), packed + std::chrono::seconds(5));
  EXPECT_EQ(NewerSource(dir.Root(), dir.Path("msg.txt")), dir.Path("part/three.src"));
}

}  // namespace
}  // namespace tsuzuri::kit
