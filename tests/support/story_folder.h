// SPDX-License-Identifier: MIT
#pragma once
// A scratch story folder that is the current folder for as long as it lives,
// as when a player runs a story; removed with everything in it afterwards.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace tsuzuri::testing {

class StoryFolder {
 public:
  StoryFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path_);
  }
  ~StoryFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  StoryFolder(const StoryFolder&) = delete;
  StoryFolder& operator=(const StoryFolder&) = delete;

  const std::filesystem::path& Root() const { return path_; }

  // name is relative to the folder; parent folders are made as needed.
  void Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path path = path_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  void MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(path_ / name);
  }
  void MakeFifo(const std::string& name) const {
    if (::mkfifo((path_ / name).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  }

 private:
  std::filesystem::path previous_;
  TempDir scratch_;  // removed after the current folder has moved back out of it
  const std::filesystem::path& path_ = scratch_.Root();
};

}  // namespace tsuzuri::testing
