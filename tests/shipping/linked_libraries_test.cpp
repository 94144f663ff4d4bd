// SPDX-License-Identifier: MIT
// The shared libraries each shipped program starts with: tsuzuri-cli reaches
// Qt and the audio libraries only through its run-time modules, so a
// subcommand that reads no picture and plays nothing starts without them; and
// the desktop player sends its scripted input as plain events, without Qt Test.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace {

using tsuzuri::testing::FindProgram;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::RunProcess;

// "libQt6Core.so.6" for each "(NEEDED) Shared library: [libQt6Core.so.6]" of readelf -d.
std::vector<std::string> Needed(const std::string& dynamic_section) {
  std::vector<std::string> libraries;
  std::istringstream in(dynamic_section);
  for (std::string line; std::getline(in, line);) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    const size_t open = line.find('['), close = line.rfind(']');
    if (open != std::string::npos && close > open) {
      libraries.push_back(line.substr(open + 1, close - open - 1));
    }
  }
  return libraries;
}

// The libraries binary starts with that contain any of words.
std::vector<std::string> NeededContaining(const std::string& binary,
                                          const std::vector<std::string>& words) {
  const ProcessResult readelf = RunProcess({"readelf", "-d", binary});
  EXPECT_EQ(readelf.status, 0) << readelf.err;
  const std::vector<std::string> needed = Needed(readelf.out);
  EXPECT_FALSE(needed.empty()) << readelf.out;  // every program here needs the C library
  std::vector<std::string> found;
  for (const std::string& library : needed) {
    for (const std::string& word : words) {
      if (library.find(word) != std::string::npos) found.push_back(library);
    }
  }
  return found;
}

class LinkedLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FindProgram("readelf").empty()) GTEST_SKIP() << "readelf (binutils) is not installed";
  }
};

TEST_F(LinkedLibraries, CliStartsWithoutQtOrTheAudioLibraries) {
  EXPECT_EQ(NeededContaining(TSUZURI_CLI, {"Qt", "SDL", "fluidsynth"}), std::vector<std::string>{});
}

#ifdef TSUZURI_DESKTOP
TEST_F(LinkedLibraries, DesktopStartsWithoutQtTest) {
  EXPECT_EQ(NeededContaining(TSUZURI_DESKTOP, {"Qt6Test"}), std::vector<std::string>{});
}
#endif

}  // namespace
