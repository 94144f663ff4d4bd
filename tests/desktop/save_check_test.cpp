// SPDX-License-Identifier: MIT
// A loaded save must hold a state the story could reach: its record exists,
// and its pending text and names come from the story's own records.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/media/channel.h"
#include "core/store/codepage.h"
#include "kit/record_image.h"
#include "reader/save_check.h"

namespace tsuzuri::reader::testing {
namespace {

// Runs CutFrom, CheckSave and SplitStory on small hand-written inputs. The first table fixes what
// counts as a stretch of a record, the second holds saved states against the shared kStory, and
// the last test turns a record image with one damaged record into a story's texts. No state passes
// from one test to the next.
TEST(SaveCheckTest, TellsAStretchOfARecordWithBracketsLeftOut) {
  struct Case {
    const char16_t* whole;
    const char16_t* part;
    bool cut;
  };
  // Brackets may be missing from the part but not added: 道先後 is a stretch of 道(先)後, while a((b has
  // one bracket more than a(b. The other characters must be neighbours in the whole, so 一三 fails
  // for skipping 二. An empty part counts as a stretch.
  const Case cases[] = {
      {u"一二三", u"", true},          {u"一二三", u"二三", true},
      {u"一二三", u"一三", false},     {u"一二三", u"三二", false},
      {u"一二三", u"一二三四", false}, {u"道(先)後", u"道先後", true},
      {u"道(先)後", u"先)後", true},   {u"((a", u"(a", true},
      {u"(()a)", u"()a", true},        {u"a(b", u"a((b", false},
      {u"a(b", u"ab(", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutFrom(c.whole, c.part), c.cut) << ToUtf8(c.whole) << " / " << ToUtf8(c.part);
  }
}

// Entry n - 1 is record n, so records 1 to 3 exist and a save at record 4 is refused.
const StoryTexts kStory = {
    u"始め\\P\\!AB=1,\\/森.bmp/左\\P残り,右\\P\\#3",
    u"\\?%行く@(道\\P(先))@\\MPbgm.mid/",
    u"終わり\\WPse.wav/",
};

struct CheckCase {
  const char* why;
  int16_t record;
  const char16_t* pending;
  const char16_t* picture;
  std::optional<Text> music;
  const char16_t* wave;
  const char* refused;  // the start of the reason; nullptr: accepted
  // Compared only for accepted rows; refused rows leave it at 0.
  int16_t record_after = 0;
};

TEST(SaveCheckTest, RefusesAStateTheStoryCannotReach) {
  const CheckCase cases[] = {
      {"the rest of the first page",
       1,
       u"\\!AB=1,\\/森.bmp/左\\P残り,右\\P\\#3",
       u"",
       {},
       u"",
       nullptr,
       1},
      {"the rest of a branch", 1, u"残り", u"森.bmp", {}, u"", nullptr, 1},
      {"a choice's body, its brackets left out", 2, u"道\\P(先)", u"", u"bgm.mid", u"", nullptr, 2},
      {"a page break inside that body", 2, u"(先)", u"", {}, u"", nullptr, 2},
      {"nothing pending", 3, u"", u"", {}, u"se.wav", nullptr, 3},
      {"older pending text after a jump", 2, u"残り", u"", {}, u"", nullptr, 2},
      {"an older save, its record found", 0, u"終わり\\WPse.wav/", u"", {}, u"", nullptr, 3},
      {"a jump to record 0", 1, u"\\#0", u"", {}, u"", "続きのテキスト"},
      {"a jump no record makes", 1, u"\\#2", u"", {}, u"", "続きのテキスト"},
      {"a record past the story", 4, u"", u"", {}, u"", "レコード 4"},
      {"a negative record", -1, u"", u"", {}, u"", "レコード -1"},
      {"a picture the story never names", 1, u"", u"秘密.png", {}, u"", "画像"},
      {"music the story never names", 1, u"", u"", u"other.mid", u"", "音楽"},
      {"a sound the story never names", 1, u"", u"", {}, u"x.wav", "音のチャンネル"},
  };
  for (const CheckCase& c : cases) {
    SaveData save;
    save.core.record = c.record;
    save.core.TBuf = c.pending;
    // The same in each row, so the music rows differ through save.music alone.
    save.core.CurMidi = media::kUnusedChannel;
    save.core.CurWave = c.wave;
    save.picture = c.picture;
    save.music = c.music;
    // CheckSave can change the save: with record 0 and pending text that stands in record 3, it
    // sets record to 3. Pending text need not come from the current record either, as 残り from
    // record 1 is accepted at record 2.
    const std::optional<std::string> why = CheckSave(save, kStory);
    if (c.refused == nullptr) {
      EXPECT_FALSE(why.has_value()) << c.why << ": " << why.value_or("");
      EXPECT_EQ(save.core.record, c.record_after) << c.why;
    } else {
      ASSERT_TRUE(why.has_value()) << c.why;
      // rfind from position 0 can match only at the start, so this tests a prefix.
      EXPECT_EQ(why->rfind(c.refused, 0), 0u) << c.why << ": " << *why;
    }
  }
}

TEST(SaveCheckTest, ReadsTheStoryAsThePlayerDoesAndNothingOfADamagedRecord) {
  std::vector<std::string> texts = {store::EncodeCp932(u"一\\P二").bytes, "",
                                    store::EncodeCp932(u"三").bytes};
  std::string image = kit::JoinRecords(texts);
  image[2 * kit::kRecordSize] = '\xff';  // record 3 claims more than a record holds
  image[2 * kit::kRecordSize + 1] = '\x01';
  const StoryTexts story = SplitStory(image);
  // The damaged record keeps its place as an empty text, so the count stays 3. The assertion also
  // guards the indexing below.
  ASSERT_EQ(story.size(), 3u);
  EXPECT_EQ(story[0], u"一\\P二");
  EXPECT_EQ(story[1], u"");
  EXPECT_EQ(story[2], u"") << "the player would refuse to read it";
}

}  // namespace
}  // namespace tsuzuri::reader::testing
