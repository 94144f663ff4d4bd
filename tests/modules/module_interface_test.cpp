// SPDX-License-Identifier: MIT
// A program loads only modules of its own interface version, and says why it
// refuses one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "modules/module_interface.h"
#include "modules/module_path.h"

namespace tsuzuri::modules {
namespace {

using ::testing::HasSubstr;

// Looks up a symbol in modules that give another interface version or none, and expects no symbol
// and a reason that names the file. Then it loads the program's own audio and picture modules and
// expects the version check to accept them.
struct RefusedCase {
  const char* file;
  const char* says;
};

TEST(ModuleInterface, AModuleOfAnotherVersionIsRefusedWithTheReason) {
  // Kept in a named string because the table below stores only the pointer from c_str(), which has
  // to stay valid through the loop.
  const std::string other_version =
      "has interface version " + std::to_string(TSUZURI_MODULE_INTERFACE + 1) +
      ", this program needs " + std::to_string(TSUZURI_MODULE_INTERFACE);
  const RefusedCase cases[] = {
      {"libtsuzuri_other_interface_module.so", other_version.c_str()},
      {"libtsuzuri_no_interface_module.so", "gives no interface version"},
  };
  for (const RefusedCase& c : cases) {
    std::string why;
    EXPECT_EQ(ModuleSymbol(c.file, "TsuzuriPictureAbout", &why), nullptr) << c.file;
    EXPECT_THAT(why, HasSubstr(c.file));
    EXPECT_THAT(why, HasSubstr(c.says));
    EXPECT_THAT(why, HasSubstr("it is not loaded"));
  }
}

TEST(ModuleInterface, TheProgramsOwnModulesSpeakItsVersion) {
  for (const char* file : {"libtsuzuri_audio_module.so", "libtsuzuri_picture_module.so"}) {
    std::string why;
    void* module = LoadModule(file, &why);
    // Stops at a module that did not load, so the version check never gets a null handle.
    ASSERT_NE(module, nullptr) << why;
    EXPECT_TRUE(SpeaksOurInterface(module, file, &why)) << why;
  }
}

}  // namespace
}  // namespace tsuzuri::modules
