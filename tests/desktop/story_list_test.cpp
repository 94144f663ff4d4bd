// SPDX-License-Identifier: MIT
// What the start screen, a drop and the open dialog take as a story, the
// installed stories they list, and the recent list the settings keep.

#include "desktop/story_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "desktop/reader_settings.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop {
namespace {

namespace fs = std::filesystem;
using tsuzuri::testing::TempDir;

// Checks how stories are recognised, listed and remembered, from single paths up to the settings
// file. LooksLikeStory, InstalledStories and StillThere are run against files and folders made in
// temporary folders, while WithRecent and the settings text are tested on plain values. The
// RememberStory test instead works on the file that SettingsFile() names: it puts a different file
// or link there for each step and removes it before the next one, so its steps depend on their
// order.
TEST(StoryListTest, TakesFoldersMsgTxtInAnyCaseAndSourcesOnly) {
  TempDir dir;
  fs::create_directory(dir.Root() / "folder");
  fs::create_directory(dir.Root() / "MSG.TXT.d");
  fs::create_directory(dir.Root() / "dir.src");
  // The files are empty, so the answer can't come from their contents. The three spellings of
  // msg.txt are separate files only where file names are case-sensitive.
  for (const char* file : {"msg.txt", "MSG.TXT", "Msg.Txt", "story.src", "notes.txt", "msg.txt.bak",
                           "story.src~", "title.bmp"}) {
    dir.Write(file, "");
  }
  fs::create_symlink(dir.Path("story.src"), dir.Path("link.src"));
  struct Case {
    const char* name;
    bool taken;
  };
  // A folder is taken whatever its name and even when empty, but a file needs a fitting name and
  // has to exist: missing.src has the right ending and is still refused.
  const Case kCases[] = {
      {"folder", true},       {"dir.src", true},     {"msg.txt", true},    {"MSG.TXT", true},
      {"Msg.Txt", true},      {"story.src", true},   {"link.src", true},   {"notes.txt", false},
      {"msg.txt.bak", false}, {"story.src~", false}, {"title.bmp", false}, {"missing.src", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(LooksLikeStory(dir.Path(c.name)), c.taken) << c.name;
  }
}

TEST(StoryListTest, InstalledStoriesAreTheShelvesFoldersThatHoldOneThenTheDemo) {
  TempDir root;
  const fs::path user = root.Root() / "user";
  const fs::path system = root.Root() / "system";
  for (const fs::path& folder :
       {user / "b-story", user / "a-source", user / "empty", system / "c", root.Root() / "demo"}) {
    fs::create_directories(folder);
  }
  tsuzuri::testing::WriteBytes(user / "b-story" / "MSG.TXT", "");
  tsuzuri::testing::WriteBytes(user / "a-source" / "tale.src", "");
  tsuzuri::testing::WriteBytes(user / "loose-file.src", "");  // not a folder: not listed
  tsuzuri::testing::WriteBytes(system / "c" / "msg.txt", "");
  tsuzuri::testing::WriteBytes(root.Root() / "demo" / "msg.txt", "");
  // The expected list has this story under its user path, because the user shelf is given first.
  fs::create_directory_symlink(user / "b-story", system / "b-again");  // one story, two names

  const std::vector<std::string> stories = InstalledStories(
      {user.string(), system.string(), (root.Root() / "missing").string()}, root.Path("demo"));
  // Shelves keep the order they were given in, so user comes before system. Within a shelf the
  // folders go by name: a-source precedes b-story although it was made later. The empty folder and
  // the missing shelf add nothing, and the demo comes last.
  const std::vector<std::string> expected = {(user / "a-source").string(),
                                             (user / "b-story").string(), (system / "c").string(),
                                             root.Path("demo")};
  EXPECT_EQ(stories, expected);
  EXPECT_EQ(InstalledStories({user.string()}, (user / "b-story").string()).size(), 2u)
      << "a demo already on a shelf is listed once";
}

TEST(StoryListTest, RecentListPutsTheNewestFirstOnceAndKeepsTen) {
  std::vector<std::string> recent;
  // Twelve additions to a list of ten push out the two oldest, leaving 12 down to 3.
  for (int i = 1; i <= 12; ++i) recent = WithRecent(recent, "/stories/" + std::to_string(i));
  ASSERT_EQ(recent.size(), kMaxRecentStories);
  EXPECT_EQ(recent.front(), "/stories/12");
  EXPECT_EQ(recent.back(), "/stories/3");
  // 5 is already in the list, so it moves to the front and nothing drops off the end.
  recent = WithRecent(recent, "/stories/5");
  EXPECT_EQ(recent.front(), "/stories/5");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/stories/5"), 1);
  EXPECT_EQ(recent.size(), kMaxRecentStories);

  // What one line of the settings file cannot hold is not kept.
  for (const char* bad :
       {"", "relative/story", "/a\nb", "/a\rb", "/tab\tinside", "/ends with ", "/ends\t"}) {
    // A refused path leaves the list as it was, with the older entry still in it.
    EXPECT_EQ(WithRecent({"/kept"}, bad), std::vector<std::string>{"/kept"}) << bad;
  }
}

TEST(StoryListTest, TheSettingsFileKeepsTheRecentListInItsOrder) {
  ReaderSettings settings;
  settings.volume = 40;
  // The second path holds an equals sign of its own, so only the first one on a line may divide
  // key from value.
  settings.recent = {"/home/読者/物語", "/path/with=equals/msg.txt", "/s/story.src"};
  const ReaderSettings back = ParseSettings(SettingsText(settings));
  EXPECT_EQ(back.recent, settings.recent);
  EXPECT_EQ(back.volume, 40);

  struct Case {
    const char* text;
    std::vector<std::string> recent;
  };
  // The key numbers set the order, not the order of the lines: 2=/b before 1=/a gives /a, /b. A
  // repeated path is kept once, at its first place. Keys outside 1 to 10, keys that are no number
  // and relative paths are dropped without spoiling the rest, and the gaps close up.
  const Case kCases[] = {
      {"[recent]\n2=/b\n1=/a\n", {"/a", "/b"}},
      {"[recent]\n1=/a\n2=/a\n3=/c\n", {"/a", "/c"}},
      {"[recent]\n0=/zero\n11=/eleven\nx=/x\n1=relative\n2=/ok\n", {"/ok"}},
      {"[General]\n1=/not-recent\n", {}},
      {"[recent]\r\n1=/crlf\r\n", {"/crlf"}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseSettings(c.text).recent, c.recent) << c.text;
  }
}

TEST(StoryListTest, RememberingAStoryKeepsTheOtherSettingsAndNeverReplacesAnUnreadableFile) {
  const std::string file = SettingsFile();
  fs::create_directories(fs::path(file).parent_path());
  tsuzuri::testing::WriteBytes(file, "[General]\nvolume=30\n");
  // No value means the story was stored; a value means it was not.
  EXPECT_EQ(ReaderSettings::RememberStory("/stories/one"), std::nullopt);
  EXPECT_EQ(ReaderSettings::RememberStory("/stories/two"), std::nullopt);
  ReaderSettings read = ReaderSettings::Load();
  // The volume has come through two rewrites of the file.
  EXPECT_EQ(read.volume, 30);
  EXPECT_EQ(read.recent, (std::vector<std::string>{"/stories/two", "/stories/one"}));

  fs::remove(file);
  EXPECT_EQ(ReaderSettings::RememberStory("/stories/new"), std::nullopt)
      << "a missing file is made";
  EXPECT_EQ(ReaderSettings::Load().recent, std::vector<std::string>{"/stories/new"});

  // A link the reader made is neither followed nor replaced by a play.
  fs::remove(file);
  TempDir secret;
  secret.Write("target", "[General]\nvolume=10\n");
  fs::create_symlink(secret.Path("target"), file);
  EXPECT_NE(ReaderSettings::RememberStory("/stories/three"), std::nullopt);
  EXPECT_EQ(secret.Read("target"), "[General]\nvolume=10\n");
  // symlink_status looks at the link itself, where status would follow it to the target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
  fs::remove(file);

  // One byte over the limit is enough to be refused.
  tsuzuri::testing::WriteBytes(file, std::string(kMaxSettingsBytes + 1, '#'));
  EXPECT_NE(ReaderSettings::RememberStory("/stories/four"), std::nullopt);
  EXPECT_EQ(fs::file_size(file), kMaxSettingsBytes + 1) << "a file too large is left as it is";
  fs::remove(file);
}

TEST(StoryListTest, OnlyRecentStoriesStillThereAreOffered) {
  TempDir dir;
  dir.Write("story.src", "");
  fs::create_directory(dir.Root() / "folder");
  const std::vector<std::string> there = StillThere(
      {dir.Path("folder"), dir.Path("gone"), dir.Path("story.src"), dir.Path("gone.src")});
  // The surviving entries keep their order.
  EXPECT_EQ(there, (std::vector<std::string>{dir.Path("folder"), dir.Path("story.src")}));
}

}  // namespace
}  // namespace tsuzuri::desktop
