// Lint on stories the fuzzer found it wrong about.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/kit/lint.h"
#include "cli/kit/record_image.h"
#include "cli/kit/story.h"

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

}  // namespace
}  // namespace tsuzuri::kit
