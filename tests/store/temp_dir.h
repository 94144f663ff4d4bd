#pragma once
// A scratch folder per test, removed with everything in it afterwards, and
// byte-exact fixture files.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tsuzuri::store::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tsuzuri-store-XXXXXX");
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path(std::string_view name) const { return (path_ / name).string(); }
  const std::filesystem::path& Root() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One record of rec_len bytes: the length field L, L bytes of text, then
// filler bytes that a reader must never take for text.
// A length_field of -1 stands for the text's own length.
inline std::string Record(std::string_view text, int rec_len = 256, int length_field = -1,
                          char filler = 'x') {
  auto length = static_cast<uint16_t>(length_field < 0 ? text.size() : length_field);
  std::string rec;
  rec += static_cast<char>(length & 0xFF);
  rec += static_cast<char>(length >> 8);
  rec += text;
  if (rec.size() < static_cast<size_t>(rec_len)) rec.append(rec_len - rec.size(), filler);
  return rec;
}

}  // namespace tsuzuri::store::testing
