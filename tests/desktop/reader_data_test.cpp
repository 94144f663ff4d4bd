// SPDX-License-Identifier: MIT
// The reader's data without windows: the page history, the save format and
// the watch on the music device.

#include <gtest/gtest.h>

#include <QString>
#include <chrono>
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
#include "desktop/save_format.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

struct HistoryCase {
  const char* why;
  std::vector<const char*> shown;  // "" after a page: the clear command
  std::vector<const char*> finished;
  const char* current;
};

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
    for (const QString& page : history.Finished()) finished.push_back(page.toStdString());
    EXPECT_EQ(finished, std::vector<std::string>(c.finished.begin(), c.finished.end())) << c.why;
    EXPECT_EQ(history.Current(), QString::fromUtf8(c.current)) << c.why;
  }
}

TEST(PageHistoryTest, KeepsTheNewestThousandPages) {
  PageHistory history;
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
  ASSERT_EQ(StoreReadText(read), std::nullopt);
  EXPECT_FALSE(read.Changed());
  const std::string file = ReadTextFileFor(place);
  EXPECT_TRUE(file.starts_with(ReadTextFolder() + '/'));
  EXPECT_NE(file, ReadTextFileFor("/stories/other/msg.txt"));
  EXPECT_EQ(LoadReadText(place).Count(), 2u);
  EXPECT_EQ(LoadReadText("/stories/other/msg.txt").Count(), 0u);

  tsuzuri::testing::TempDir dir;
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
  for (const auto& [why, damage] : cases) {
    damage();
    EXPECT_EQ(LoadReadText(place).Count(), 0u) << why;
  }
  read.MarkRead(reader::KeyOfPage(3, u"三"));
  ASSERT_EQ(StoreReadText(read), std::nullopt);
  EXPECT_EQ(dir.Read("elsewhere"), kept) << "a link's target is never written";
  EXPECT_EQ(LoadReadText(place).Count(), 3u);
  std::filesystem::remove(file);
}

SaveData SampleSave() {
  SaveData save;
  save.story = {"/stories/森/msg.txt", 2560, 1734000000123456789};
  save.core.vars[0] = -7;
  save.core.vars[701] = 2147483647;
  save.core.MSG = u"森を出た。\r\n「はい」";
  save.core.TBuf = u"\\#2\\P";
  save.core.tbuf_visible = true;
  save.core.CurMidi = u"bgm.mid";
  save.core.CurWave = u"NOT THIS USE!!";
  save.core.watch_shown = true;
  save.core.record = 12;
  save.picture = u"森.bmp";
  save.music = u"bgm.mid";
  save.probes[0] = u"AA";
  save.probes[6] = u"zz";
  return save;
}

TEST(SaveFormatTest, ReadsBackWhatItWrote) {
  const SaveData save = SampleSave();
  auto read = ReadSave(WriteSave(save));
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  const SaveData& back = std::get<SaveData>(read);
  EXPECT_EQ(back.story, save.story);
  EXPECT_EQ(back.core.record, 12);
  EXPECT_EQ(back.core.vars.cells, save.core.vars.cells);
  EXPECT_EQ(back.core.MSG, save.core.MSG);
  EXPECT_EQ(back.core.TBuf, save.core.TBuf);
  EXPECT_TRUE(back.core.tbuf_visible);
  EXPECT_EQ(back.core.CurMidi, save.core.CurMidi);
  EXPECT_EQ(back.core.CurWave, save.core.CurWave);
  EXPECT_TRUE(back.core.watch_shown);
  EXPECT_EQ(back.picture, save.picture);
  EXPECT_EQ(back.music, save.music);
  EXPECT_EQ(back.probes, save.probes);
  SaveData silent = save;
  silent.music.reset();
  EXPECT_FALSE(std::get<SaveData>(ReadSave(WriteSave(silent))).music.has_value());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SaveFormatTest, RefusesDamagedSaves) {
  const std::string good = WriteSave(SampleSave());
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"not an object", "[1,2,3]"},
      {"another program's file", Replaced(good, "tsuzuri-quick-save", "other")},
      {"another version", Replaced(good, "\"version\": 2", "\"version\": 3")},
      {"no record", Replaced(good, "\"record\": 12,", "")},
      {"record 0", Replaced(good, "\"record\": 12", "\"record\": 0")},
      {"a record beyond 16 bits", Replaced(good, "\"record\": 12", "\"record\": 32768")},
      {"a first version's time beyond the clock",
       Replaced(Replaced(good, "\"version\": 2", "\"version\": 1"), "1734000000123456789",
                "9223372036854775807")},
      {"a variable beyond 32 bits", Replaced(good, "2147483647", "2147483648")},
      {"a variable that is text", Replaced(good, "-7", "\"-7\"")},
      {"too few variables", Replaced(good, "-7,", "")},
      {"the page missing", Replaced(good, "\"MSG\"", "\"msg\"")},
      {"the visibility not true or false",
       Replaced(good, "\"TBuf_visible\": true", "\"TBuf_visible\": 1")},
      {"a negative story size", Replaced(good, "2560", "-1")},
      {"six probe names", Replaced(good, "\"AA\",", "")},
  };
  for (const auto& [why, text] : cases) {
    EXPECT_TRUE(std::holds_alternative<std::string>(ReadSave(text))) << why;
  }
}

// The first version wrote the standard library's file clock, whose epoch is
// not 1970: such a save still loads, its time read as that clock's.
TEST(SaveFormatTest, ReadsTheFirstVersionsFileClockAsUnixTime) {
  const int64_t unix_ns = 1798632000123456789;  // 2026-12-30 12:00:00.123456789 UTC
  const int64_t file_clock_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::file_clock::from_sys(
              std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(unix_ns)))
              .time_since_epoch())
          .count();
  ASSERT_NE(file_clock_ns, unix_ns);
  SaveData save = SampleSave();
  save.story.modified_ns = file_clock_ns;
  std::string first = Replaced(Replaced(WriteSave(save), "\"version\": 2", "\"version\": 1"),
                               "\"record\": 12,", "");
  auto read = ReadSave(first);
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<SaveData>(read).story.modified_ns, unix_ns);
  EXPECT_EQ(std::get<SaveData>(read).core.record, 0) << "no record: the check finds it";
}

TEST(MusicWatchTest, KnowsWhatTheMusicDevicePlays) {
  struct Case {
    const char* why;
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
      {"closed in capitals", {{"file", "a.mid"}, {"cmd", "open"}, {"cmd", "PLAY"}, {"cmd", "CLOSE"}}, {}},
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
      if (std::string(kind) == "file") {
        watch.SetFileName(FromUtf8(arg));
      } else {
        watch.SendCommand(FromUtf8(arg));
      }
    }
    EXPECT_EQ(watch.Playing(), c.playing) << c.why;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
