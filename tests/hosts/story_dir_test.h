#pragma once
// A fresh story folder per test, for tests that run the real tsuzuri-cli.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/record_file.h"

namespace tsuzuri::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class StoryDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (std::filesystem::temp_directory_path() / "tsuzuri-hosts-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    dir_ = templ;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Records 1, 2, ... of the folder's msg.txt.
  void Story(const std::vector<Text>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
      store::WriteRec((dir_ / "msg.txt").string(), records[i], static_cast<int16_t>(i + 1));
    }
  }

  std::filesystem::path dir_;
};

}  // namespace tsuzuri::testing
