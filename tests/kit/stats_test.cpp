// SPDX-License-Identifier: MIT
// The figures of small stories: what counts as a page, a character, a choice,
// an ending, a variable and a medium, and the room left in the fullest records.

#include <gtest/gtest.h>

#include <sstream>

#include "kit/source_format.h"
#include "kit/story_stats.h"

namespace tsuzuri::kit {
namespace {

class NoMedia : public MediaChecker {
 public:
  std::optional<MediaProblem> Check(MediaKind, const Text&) override { return std::nullopt; }
};

StoryStats Stats(const std::string& source) {
  Story story = StoryFromSource(ParseSource(source));
  NoMedia media;
  return CountStory(story, LintStory(story, media));
}

TEST(Stats, CountsWhatTheAuthorAsks) {
  StoryStats s = Stats(
      "\\/a.bmp/\\MPb.mid/はじめ\\Pつぎ\\p\\[1=NK]\\?%北,NK?1%南@(\\#2)@(\\#3)@\n"
      "\\!NK?1,\\E,\\#3,\n"
      "おわり\\WPc.wav/\\E\n"
      "{end}\n"
      "after the marker\\P\n");
  EXPECT_EQ(s.records, 3);
  EXPECT_EQ(s.pages, 2);
  // はじめ つぎ 北 南 おわり: commands, conditions and separators are not shown.
  EXPECT_EQ(s.characters, 3u + 2u + 1u + 1u + 3u);
  EXPECT_EQ(s.choices, 1);
  EXPECT_EQ(s.entries, 2);
  EXPECT_EQ(s.endings, 2);
  EXPECT_EQ(s.variables, std::vector<std::string>{"NK"});
  EXPECT_EQ(s.media, (std::vector<std::string>{"a.bmp", "b.mid", "c.wav"}));
  ASSERT_EQ(s.fullest.size(), 3u);
  EXPECT_EQ(s.fullest[0].record, 1);
  EXPECT_EQ(s.fullest[2].record, 2);  // "\!NK?1,\E,\#3," is 14 bytes, record 3 has 21
}

TEST(Stats, TextAndJsonAgree) {
  StoryStats s = Stats("ab\\E\n");
  std::ostringstream text;
  std::ostringstream json;
  WriteStats(s, text);
  WriteStatsJson(s, json);
  EXPECT_NE(text.str().find("record 1: 250 bytes left"), std::string::npos) << text.str();
  EXPECT_NE(json.str().find("\"bytes_left\":250"), std::string::npos) << json.str();
  EXPECT_NE(json.str().find("\"endings\":1"), std::string::npos) << json.str();
}

}  // namespace
}  // namespace tsuzuri::kit
