// SPDX-License-Identifier: MIT
#pragma once
// A fresh scratch folder per test, removed with everything in it afterwards.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tsuzuri::testing {

// The whole of a file's bytes, or empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tsuzuri-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Root() const { return path_; }
  // name relative to the folder; empty: the folder itself.
  std::string Path(std::string_view name = {}) const {
    return name.empty() ? path_.string() : (path_ / name).string();
  }
  void Write(std::string_view name, std::string_view bytes) const { WriteBytes(Path(name), bytes); }
  std::string Read(std::string_view name) const { return ReadBytes(Path(name)); }

 private:
  std::filesystem::path path_;
};

}  // namespace tsuzuri::testing
