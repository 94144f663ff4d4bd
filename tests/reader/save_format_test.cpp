// SPDX-License-Identifier: MIT
// The save format: what it writes reads back, damaged text is refused with a
// reason, and every version written before still loads.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>

#include "reader/save_format.h"

namespace tsuzuri::reader::testing {
namespace {

// Builds one filled-in save and drives it through WriteSave and ReadSave: whole, in the older
// quick save forms, and damaged one piece at a time. The damage is done by replacing text in the
// written JSON, so values of the sample double as search keys and cannot be changed alone: -7,
// 2147483647, 2560, 12 and AA are each looked for in a later case. ReadSave answers with either a
// SaveData or a string giving the reason, and the tests tell success from refusal by which of the
// two it holds. FirstLine is checked by itself at the end.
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

// The save as the quick save of the version before slots wrote it.
std::string QuickSaveText(const SaveData& save) {
  // Starting from the current format and editing it leaves the other fields as WriteSave lays them
  // out; the slot, the format name and the version are what differ.
  nlohmann::json root = nlohmann::json::parse(WriteSave(save));
  root.erase("slot");
  root["format"] = kQuickSaveFormat;
  root["version"] = kQuickSaveVersion;
  // An indent of 1 selects the pretty layout, which puts a space after each colon; search strings
  // such as "version": 2 depend on that space.
  return root.dump(1) + "\n";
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
  // Music that is not set must come back as no value, not as an empty name.
  SaveData silent = save;
  silent.music.reset();
  EXPECT_FALSE(std::get<SaveData>(ReadSave(WriteSave(silent))).music.has_value());
}

TEST(SaveFormatTest, KeepsTheSlotsTimeFirstLineAndThumbnail) {
  SaveData save = SampleSave();
  // This is an odd number far above 2^53, so a trip through a double would change its last digits
  // and fail the comparison.
  save.saved_ns = 1798632000123456789;
  save.first_line = u"森を出た。";
  // Every byte value goes in once, including NUL and bytes that are not valid UTF-8, which a JSON
  // string cannot carry as they are; the format holds the thumbnail as base64.
  for (int byte = 0; byte < 256; ++byte) save.thumbnail.push_back(static_cast<char>(byte));
  auto read = ReadSave(WriteSave(save));
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<SaveData>(read).saved_ns, save.saved_ns);
  EXPECT_EQ(std::get<SaveData>(read).first_line, save.first_line);
  EXPECT_EQ(std::get<SaveData>(read).thumbnail, save.thumbnail);
}

// A quick save as the versions before slots wrote it still loads, with no
// time, line or thumbnail.
TEST(SaveFormatTest, ReadsTheQuickSaveOfTheVersionBeforeSlots) {
  auto read = ReadSave(QuickSaveText(SampleSave()));
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  const SaveData& back = std::get<SaveData>(read);
  EXPECT_EQ(back.story, SampleSave().story);
  EXPECT_EQ(back.core.record, 12);
  EXPECT_EQ(back.core.MSG, SampleSave().core.MSG);
  // A time of 0 stands for a save that carries none.
  EXPECT_EQ(back.saved_ns, 0);
  EXPECT_TRUE(back.thumbnail.empty());
}

// Replaces the first occurrence only. If the text is not found the calling test fails, so a change
// in the written layout cannot quietly turn a damage case into a check of an undamaged save.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(SaveFormatTest, RefusesDamagedSaves) {
  // The quick save text is needed beside the current one because the two pair their format name
  // with different versions: 3 is right for the slot format and refused in a quick save, and 2 the
  // other way round.
  const std::string good = WriteSave(SampleSave());
  const std::string quick = QuickSaveText(SampleSave());
  // Apart from the empty and the cut text, the cases stay well-formed JSON, so the refusal has to
  // come from a check on the content and not from the parser. Dropping "-7," leaves one variable
  // too few, 32768 is one past the largest signed 16-bit number, and 2147483648 is one past the
  // largest signed 32-bit number.
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"not an object", "[1,2,3]"},
      {"another program's file", Replaced(good, "tsuzuri-save", "other")},
      {"another version", Replaced(good, "\"version\": 3", "\"version\": 4")},
      {"an older version in the new format", Replaced(good, "\"version\": 3", "\"version\": 2")},
      {"a quick save of the new version", Replaced(quick, "\"version\": 2", "\"version\": 3")},
      {"another quick save version", Replaced(quick, "\"version\": 2", "\"version\": 0")},
      {"no slot", Replaced(good, "\"slot\"", "\"spot\"")},
      {"a thumbnail that is not base64",
       Replaced(good, "\"thumbnail\": \"\"", "\"thumbnail\": \"a*==\"")},
      {"a thumbnail that is a number", Replaced(good, "\"thumbnail\": \"\"", "\"thumbnail\": 7")},
      {"a time that is text", Replaced(good, "\"saved_ns\": 0", "\"saved_ns\": \"0\"")},
      {"no record", Replaced(good, "\"record\": 12,", "")},
      {"record 0", Replaced(good, "\"record\": 12", "\"record\": 0")},
      {"a record beyond 16 bits", Replaced(good, "\"record\": 12", "\"record\": 32768")},
      {"a first version's time beyond the clock",
       Replaced(Replaced(quick, "\"version\": 2", "\"version\": 1"), "1734000000123456789",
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
  // The count is computed with the library's own from_sys, so the test does not depend on which
  // epoch that library gives its file clock.
  const int64_t file_clock_ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(
          std::chrono::file_clock::from_sys(
              std::chrono::sys_time<std::chrono::nanoseconds>(std::chrono::nanoseconds(unix_ns)))
              .time_since_epoch())
          .count();
  // With equal counts the test could not tell a converted time from one passed through unchanged.
  ASSERT_NE(file_clock_ns, unix_ns);
  SaveData save = SampleSave();
  save.story.modified_ns = file_clock_ns;
  // Two edits turn the quick save text into the first version's: the version goes from 2 to 1 and
  // the record is taken out.
  std::string first = Replaced(Replaced(QuickSaveText(save), "\"version\": 2", "\"version\": 1"),
                               "\"record\": 12,", "");
  auto read = ReadSave(first);
  ASSERT_TRUE(std::holds_alternative<SaveData>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<SaveData>(read).story.modified_ns, unix_ns);
  // The slot format refuses a save without a record, while this version is read and its record
  // stays 0.
  EXPECT_EQ(std::get<SaveData>(read).core.record, 0) << "no record: the check finds it";
}

TEST(SaveFormatTest, TakesTheFirstLineThatHoldsAnything) {
  // Both \r\n and a lone \n end a line, and empty lines in front are passed over, so a page that
  // opens with two line ends gives 二行目. An empty page gives an empty line.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"", u""},
      {u"一行", u"一行"},
      {u"森を出た。\r\n「はい」", u"森を出た。"},
      {u"\r\n\r\n二行目\r\n三", u"二行目"},
      {u"\n改行だけ\n", u"改行だけ"},
  };
  for (const auto& [page, line] : cases) EXPECT_EQ(FirstLine(page), line) << ToUtf8(page);
}

}  // namespace
}  // namespace tsuzuri::reader::testing
