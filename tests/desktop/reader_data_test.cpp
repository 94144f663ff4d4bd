// SPDX-License-Identifier: MIT
// The reader's data without windows: the page history and the watch on the
// music device.

#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/music_watch.h"
#include "desktop/page_history.h"
#include "desktop/read_text_file.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

// Replays short scripts of calls on PageHistory, the read-text store and MusicWatch, and compares
// the state each reports afterwards. The history and music tables build a fresh object per case,
// so their cases do not depend on each other. The read-text test instead carries one ReadText
// through store, damage and a second store, and its steps must stay in order. Its file lies in the
// application's own read-text folder, not in the temporary one, so the test removes it at the end.
struct HistoryCase {
  const char* why;
  std::vector<const char*> shown;  // "" after a page: the clear command
  std::vector<const char*> finished;
  const char* current;
};

// A caption that begins with the current one replaces it; any other caption, or a clear, finishes
// the current page. For "一", "一二", clear, "三", the second caption grows the first, the clear moves
// "一二" to the finished pages, and "三" is current.
TEST(PageHistoryTest, KeepsEachPageAsItStoodBeforeItWasCleared) {
  const HistoryCase cases[] = {
      {"a page that grows is one page", {"一", "一二", "一二三"}, {}, "一二三"},
      {"a clear starts a new page", {"一", "一二", "", "三"}, {"一二"}, "三"},
      {"the same page again after a clear", {"一", "", "一"}, {"一"}, "一"},
      {"a caption that is no longer the page's start", {"あいう", "か"}, {"あいう"}, "か"},
      {"the same page shown again before a box", {"一", "一"}, {}, "一"},
      {"an empty page between clears is not kept", {"一", "", "", "二"}, {"一"}, "二"},
  };
  for (const HistoryCase& c : cases) {
    PageHistory history;
    for (const char* caption : c.shown) {
      if (*caption) {
        history.Shown(QString::fromUtf8(caption));
      } else {
        history.Cleared();
      }
    }
    std::vector<std::string> finished;
    // Converted to std::string so that the lists can be compared and a mismatch prints as text.
    for (const QString& page : history.Finished()) finished.push_back(page.toStdString());
    EXPECT_EQ(finished, std::vector<std::string>(c.finished.begin(), c.finished.end())) << c.why;
    EXPECT_EQ(history.Current(), QString::fromUtf8(c.current)) << c.why;
  }
}

TEST(PageHistoryTest, KeepsTheNewestThousandPages) {
  PageHistory history;
  // The closing 'p' means no caption starts with the one before it, so each makes a new page
  // without a clear. Of 0p to 1499p the newest 1000 stay: 500p to 1498p are finished and 1499p is
  // current, which counts towards the limit.
  for (int i = 0; i < 1500; ++i) history.Shown(QString::number(i) + 'p');
  EXPECT_EQ(history.Pages(), PageHistory::kMaxPages);
  EXPECT_EQ(history.Finished().front(), QString("500p"));
  EXPECT_EQ(history.Current(), QString("1499p"));
  EXPECT_TRUE(history.Joined().endsWith("1498p\n――――――――――――――――\n1499p"));
}

// The read text is kept per story place, and only the reader's own file of
// it is read: a link, a damaged file or another place's file reads as none.
TEST(ReadTextFileTest, KeepsEachStorysReadPagesInItsOwnFile) {
  const std::string place = "/stories/読/msg.txt";
  reader::ReadText read(place);
  read.MarkRead(reader::KeyOfPage(1, u"一"));
  read.MarkRead(reader::KeyOfPage(2, u"二"));
  // nullopt means the store succeeded; a stored ReadText no longer counts as changed.
  ASSERT_EQ(StoreReadText(read), std::nullopt);
  EXPECT_FALSE(read.Changed());
  const std::string file = ReadTextFileFor(place);
  EXPECT_TRUE(file.starts_with(ReadTextFolder() + '/'));
  EXPECT_NE(file, ReadTextFileFor("/stories/other/msg.txt"));
  EXPECT_EQ(LoadReadText(place).Count(), 2u);
  EXPECT_EQ(LoadReadText("/stories/other/msg.txt").Count(), 0u);

  tsuzuri::testing::TempDir dir;
  // The complete, valid text. The cases below derive from it, so what makes them read as none is
  // the missing last byte in one and the link in the other.
  const std::string kept = read.Serialised();
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"damaged", [&] { std::ofstream(file, std::ios::trunc) << kept.substr(0, kept.size() - 1); }},
      {"a link to a file like it",
       [&] {
         dir.Write("elsewhere", kept);
         std::filesystem::remove(file);
         std::filesystem::create_symlink(dir.Path("elsewhere"), file);
       }},
  };
  // The cases run in order on the same file, and the link from the last one is still in place when
  // the store below runs.
  for (const auto& [why, damage] : cases) {
    damage();
    EXPECT_EQ(LoadReadText(place).Count(), 0u) << why;
  }
  read.MarkRead(reader::KeyOfPage(3, u"三"));
  ASSERT_EQ(StoreReadText(read), std::nullopt);
  EXPECT_EQ(dir.Read("elsewhere"), kept) << "a link's target is never written";
  // The pages marked before the damage are still held in memory, so the new file has all three
  // although the damaged one read as none.
  EXPECT_EQ(LoadReadText(place).Count(), 3u);
  std::filesystem::remove(file);
}

TEST(MusicWatchTest, KnowsWhatTheMusicDevicePlays) {
  struct Case {
    const char* why;
    // The calls are replayed in this order.
    std::vector<std::pair<const char*, const char*>> calls;  // FileName or command, argument
    std::optional<Text> playing;
  };
  const Case cases[] = {
      {"nothing yet", {}, std::nullopt},
      {"opened and played", {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "play"}}, u"a.mid"},
      {"paused", {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "play"}, {"cmd", "pause"}}, {}},
      {"resumed",
       {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "play"}, {"cmd", "pause"}, {"cmd", "resume"}},
       u"a.mid"},
      {"closed in capitals",
       {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "PLAY"}, {"cmd", "CLOSE"}},
       {}},
      {"a name given but not opened",
       {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "play"}, {"file", "b.mid"}},
       u"a.mid"},
      {"play with nothing open", {{"cmd", "play"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    FakeDevice device("MIDIPlay", log);
    MusicWatch watch(device);
    for (const auto& [kind, arg] : c.calls) {
      // kind is a const char*, and comparing two of those with == would compare addresses, hence
      // the std::string.
      if (std::string(kind) == "file") {
        watch.SetFileName(FromUtf8(arg));
      } else {
        watch.SendCommand(FromUtf8(arg));
      }
    }
    // Playing follows the opened file: naming b.mid while a.mid plays changes nothing. Commands
    // count in any letter case, as the PLAY and CLOSE case shows.
    EXPECT_EQ(watch.Playing(), c.playing) << c.why;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
