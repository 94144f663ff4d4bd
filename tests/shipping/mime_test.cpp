// SPDX-License-Identifier: MIT
// The shipped file types as a file manager meets them through xdg-mime: a
// story's msg.txt (by its name in any case, or by its records) and a story
// source are told apart from text, and both open with tsuzuri.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/temp_dir.h"

namespace tsuzuri {
namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(TSUZURI_SOURCE_DIR) / "packaging";

// A desktop of its own: the types and the entry installed in a scratch data
// folder, no system database, and xdg-mime asking GIO as on GNOME.
class MimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xdg-mime", "update-mime-database", "gio"}) {
      ASSERT_FALSE(testing::FindProgram(tool).empty())
          << tool << " is missing (scripts/setup installs it)";
    }
    fs::create_directories(data_ / "applications");
    fs::copy_file(kPackaging / "tsuzuri.desktop", data_ / "applications" / "tsuzuri.desktop");
    const testing::ProcessResult installed =
        XdgMime({"install", "--mode", "user", "--novendor", (kPackaging / "tsuzuri.xml").string()});
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  }

  testing::ProcessResult XdgMime(std::vector<std::string> args) {
    args.insert(args.begin(), "xdg-mime");
    const std::string root = scratch_.Path();
    return testing::RunProcess(
        args, {.env = {"HOME=" + root, "XDG_DATA_HOME=" + data_.string(),
                       "XDG_DATA_DIRS=" + root + "/none", "XDG_CONFIG_HOME=" + root + "/config",
                       "XDG_CONFIG_DIRS=" + root + "/none", "XDG_CURRENT_DESKTOP=GNOME"}});
  }

  // The type of the file, one line of xdg-mime's answer.
  std::string TypeOf(const fs::path& file) {
    const testing::ProcessResult result = XdgMime({"query", "filetype", file.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out.substr(0, result.out.find('\n'));
  }

  testing::TempDir scratch_;
  const fs::path data_ = scratch_.Root() / "data";
};

TEST_F(MimeTest, StoriesAndSourcesByNameAndContent) {
  const fs::path files = scratch_.Root() / "files";
  fs::create_directory(files);
  const std::string records = testing::ReadBytes(fs::path(TSUZURI_DEMO_DIR) / "msg.txt");
  ASSERT_GT(records.size(), 3u * 256u);
  const std::string source = "# a story\n\\/title.bmp/こんにちは\\P\\E\n";
  const std::string text = "a note, not a story\n";
  struct Case {
    const char* name;
    const std::string& bytes;
    const char* type;
  };
  const Case kCases[] = {
      {"msg.txt", records, "application/x-tsuzuri-story"},
      {"MSG.TXT", records, "application/x-tsuzuri-story"},
      {"Msg.Txt", records, "application/x-tsuzuri-story"},
      {"records", records, "application/x-tsuzuri-story"},  // no name to go by
      {"story.src", source, "text/x-tsuzuri-source"},
      {"notes.txt", text, "text/plain"},
      {"msg.txt.bak", text, "text/plain"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    testing::WriteBytes(files / c.name, c.bytes);
    EXPECT_EQ(TypeOf(files / c.name), c.type);
  }
}

TEST_F(MimeTest, BothTypesOpenWithTheDesktopPlayer) {
  for (const char* type : {"application/x-tsuzuri-story", "text/x-tsuzuri-source"}) {
    SCOPED_TRACE(type);
    const testing::ProcessResult result = XdgMime({"query", "default", type});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "tsuzuri.desktop\n");
  }
}

}  // namespace
}  // namespace tsuzuri
