// SPDX-License-Identifier: MIT
// Lint on stories the fuzzer found it wrong about.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/record_image.h"
#include "kit/story.h"

namespace tsuzuri::kit {
namespace {

class NoMediaProblems : public MediaChecker {
 public:
  std::optional<MediaProblem> Check(MediaKind, const Text&) override { return std::nullopt; }
};

LintResult Lint(const std::vector<std::string>& texts) {
  Story story = StoryFromRecords(SplitRecords(JoinRecords(texts)));
  NoMediaProblems media;
  return LintStory(story, media);
}

// A record the player never reaches cannot stop it: what would stop the player
// there is worth a warning, not an error.
TEST(LintRegress, NoErrorInARecordThePlayerNeverReaches) {
  struct Case {
    const char* unreached;
  } cases[] = {{"\\#x"}, {"\\#0"}, {"a\\#40000"}, {"\\[AB]"}};
  for (const Case& c : cases) {
    LintResult result = Lint({"\\E", c.unreached});
    EXPECT_EQ(result.errors, 0) << c.unreached;
    bool warned_at_2 = false;
    for (const Finding& f : result.findings) warned_at_2 |= f.record == 2;
    EXPECT_TRUE(warned_at_2) << c.unreached;
  }
}

TEST(LintRegress, TheSameFaultReachedIsStillAnError) {
  EXPECT_GT(Lint({"\\#2", "\\#x"}).errors, 0);
}

// The player refuses a last record that the file holds only in part, even
// when its text is all there; lint used to call such a record sound.
TEST(LintRegress, APartLastRecordIsDamagedAsThePlayerSaysSo) {
  struct Case {
    std::string image;
    int damaged_record;
  } cases[] = {
      {std::string("\x02\x00"
                   "ab",
                   4),
       1},
      {JoinRecords({"\\#2"}) + std::string("\x01\x00"
                                           "x",
                                           3),
       2},
      {JoinRecords({"\\#2"}) + std::string("\x01", 1), 2},
  };
  for (const Case& c : cases) {
    std::vector<RawRecord> raw = SplitRecords(c.image);
    ASSERT_EQ(raw.size(), static_cast<size_t>(c.damaged_record));
    EXPECT_EQ(raw.back().damage, Damage::kTruncated);
    Story story = StoryFromRecords(raw);
    NoMediaProblems media;
    LintResult result = LintStory(story, media);
    bool reported = false;
    for (const Finding& f : result.findings) {
      reported |= f.severity == Severity::kError && f.record == c.damaged_record;
    }
    EXPECT_TRUE(reported) << c.damaged_record;
  }
}

}  // namespace
}  // namespace tsuzuri::kit
