// SPDX-License-Identifier: MIT
// What `tsuzuri-cli test --web` looks for before it plays a story in the page,
// and what it says when something is missing.

#include "cli/page_tools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"

namespace tsuzuri::cli {
namespace {

using ::testing::HasSubstr;

// Lays out fake programs and a fake module folder in a temp folder, passes their places to
// FindPageTools, and checks either the paths it returns or the reason it leaves in why. The
// helpers return the full path of what they made, so a test can put it straight into a
// PageToolPlaces and compare it with the result later.
class PageToolsTest : public ::testing::Test {
 protected:
  // An executable file of our own in the temp folder.
  std::string Program(const std::string& name) {
    dir_.Write(name, "#!/bin/false\n");
    ::chmod(dir_.Path(name).c_str(), 0755);
    return dir_.Path(name);
  }
  // Returns the parent folder npm, not the module's own folder: the finder has to add
  // playwright-core itself, and the tests expect that longer path back.
  std::string NodeModules() {
    std::filesystem::create_directories(dir_.Path("npm/playwright-core"));
    dir_.Write("npm/playwright-core/package.json", "{}");
    return dir_.Path("npm");
  }
  tsuzuri::testing::TempDir dir_;
};

struct MissingCase {
  const char* what;
  bool chromium_variable;  // $CHROMIUM names a file that is not there
  bool chromium;
  bool node;
  bool playwright;
  const char* says;
};

TEST_F(PageToolsTest, SaysWhatIsMissingAndHowToGetIt) {
  const MissingCase cases[] = {
      {"no browser", false, false, true, true,
       "no Chromium found: install chromium, or set CHROMIUM=..."},
      {"a $CHROMIUM that is not there", true, true, true, true, "is not a program"},
      {"no node", false, true, false, true, "no Node.js found: install nodejs"},
      {"no playwright-core", false, true, true, false, "npm install playwright-core"},
  };
  std::filesystem::create_directories(dir_.Path("bin"));
  for (const MissingCase& c : cases) {
    // Programs of earlier cases must go. The first two cases leave bin/node behind, and with it
    // still there "no node" would find Node.js.
    std::filesystem::remove_all(dir_.Path("bin"));
    std::filesystem::create_directories(dir_.Path("bin"));
    PageToolPlaces places;
    // The first entry does not exist, so the search has to go on to the second.
    places.path_variable = "/nonexistent:" + dir_.Path("bin");
    if (c.chromium) Program("bin/chromium");
    if (c.node) Program("bin/node");
    if (c.chromium_variable) places.chromium_variable = dir_.Path("no-such-chromium");
    // The npm folder outlives its case, so the case without playwright-core points at another path
    // instead of relying on a cleanup.
    places.data_node_modules = c.playwright ? NodeModules() : dir_.Path("empty");
    std::string why;
    EXPECT_FALSE(FindPageTools(places, why)) << c.what;
    EXPECT_THAT(why, HasSubstr(c.says)) << c.what;
  }
}

TEST_F(PageToolsTest, ChromiumVariableComesFirstAndThePathFindsTheRest) {
  PageToolPlaces places;
  places.chromium_variable = Program("my-chromium");
  // A usable second choice is in place for both programs, so the checks below show which place
  // wins and not merely that something was found.
  places.chromium_programs = {Program("system-chromium")};
  std::filesystem::create_directories(dir_.Path("bin"));
  places.path_variable = dir_.Path("bin");
  const std::string node = Program("bin/node");
  places.node_programs = {Program("system-node")};
  places.data_node_modules = NodeModules();
  std::string why;
  std::optional<PageTools> tools = FindPageTools(places, why);
  ASSERT_TRUE(tools) << why;
  EXPECT_EQ(tools->chromium, places.chromium_variable);
  EXPECT_EQ(tools->node, node);
  EXPECT_EQ(tools->playwright, dir_.Path("npm/playwright-core"));
}

TEST_F(PageToolsTest, AFileThatIsNotExecutableIsNoProgram) {
  PageToolPlaces places;
  // Written without the chmod that Program does. Node.js and the module are in place, so the
  // missing executable bit is what makes the search fail.
  dir_.Write("chromium", "");
  places.chromium_programs = {dir_.Path("chromium")};
  places.node_programs = {Program("node")};
  places.data_node_modules = NodeModules();
  std::string why;
  EXPECT_FALSE(FindPageTools(places, why));
  EXPECT_THAT(why, HasSubstr("no Chromium found"));
}

}  // namespace
}  // namespace tsuzuri::cli
