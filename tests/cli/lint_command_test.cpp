// SPDX-License-Identifier: MIT
// tsuzuri-cli lint as a CI job calls it: -W and --werror before the folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

TEST(LintCommand, RuleSettingsTakeOneValueEach) {
  testing::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // CLI runs.
  std::ofstream(dir.Path("story.src")) << "\\x\\#9\n";
  struct Case {
    std::vector<std::string> options;
    int status;
    // Empty means no summary is expected and stderr is checked instead.
    std::string summary;
  };
  // By default the story gives one jump-past-end error and one unknown-command warning; lowering
  // the first and turning off the second leaves 0 errors, 1 warning and status 0.
  const std::vector<Case> cases = {
      {{}, 1, "1 error, 1 warning"},
      {{"--werror"}, 1, "2 errors, 0 warnings"},
      {{"-W", "no-unknown-command"}, 1, "1 error, 0 warnings"},
      {{"-W", "jump-past-end=warning", "-W", "no-unknown-command"}, 0, "0 errors, 1 warning"},
      {{"-W", "no-such-rule"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{TSUZURI_CLI, "lint"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The path comes right after the last option's value, so a -W that took more than one value
    // would swallow it.
    args.push_back(dir.Path("story.src"));
    testing::ProcessResult result = testing::RunProcess(args);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    if (!c.summary.empty()) {
      EXPECT_THAT(result.out, ::testing::HasSubstr(c.summary + "\n")) << result.out;
    } else {
      // The message names the rule without its "no-" prefix.
      EXPECT_THAT(result.err, ::testing::HasSubstr("there is no rule \"such-rule\""));
    }
  }
}

}  // namespace
}  // namespace tsuzuri
