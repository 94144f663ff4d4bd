// SPDX-License-Identifier: MIT
#pragma once
// A fresh story folder per test, for tests that run the real tsuzuri-cli.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/store/record_file.h"
#include "support/temp_dir.h"

namespace tsuzuri::testing {

class StoryDirTest : public ::testing::Test {
 protected:
  // Records 1, 2, ... of the folder's msg.txt.
  void Story(const std::vector<Text>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
      store::WriteRec((dir_ / "msg.txt").string(), records[i], static_cast<int16_t>(i + 1));
    }
  }

  TempDir scratch_;
  const std::filesystem::path dir_ = scratch_.Root();
};

}  // namespace tsuzuri::testing
