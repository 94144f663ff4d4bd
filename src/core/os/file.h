// SPDX-License-Identifier: MIT
#pragma once
// The one place the core calls the operating system about files: an owned
// descriptor and the few calls made on it. Every other core file goes through
// these, so a port changes this folder only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tsuzuri::os {

// An open file descriptor, closed exactly once: by Close or when it goes.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.Release()) {}
  File& operator=(File&& other) noexcept;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release();
  // 0, or the errno of a failed close; the descriptor is gone either way.
  int Close();

 private:
  int fd_ = -1;
};

// How a file is opened. Every open is non-blocking (a FIFO opens without a
// writer), close-on-exec and never makes a terminal the controlling one.
enum class Access { kRead, kWrite, kCreateWrite };

struct Opened {
  File file;
  int error_number = 0;  // errno when the open failed
};
Opened OpenFile(const std::string& path, Access access);

enum class FileType { kRegular, kFolder, kOther };

struct FileInfo {
  FileType type = FileType::kOther;
  uint64_t size = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
};
// What the open file is; nothing with error_number set when that fails.
std::optional<FileInfo> Stat(const File& file, int& error_number);

// Bytes moved and the errno that stopped a transfer early (0 when none did).
struct Transfer {
  size_t bytes = 0;
  int error_number = 0;
};
// Up to count bytes from the current position; fewer only at the end or on error.
Transfer Read(const File& file, char* buf, size_t count);
// Up to count bytes at offset; fewer only at the end of the file or on error.
Transfer ReadAt(const File& file, char* buf, size_t count, int64_t offset);
// All count bytes at offset unless an error stops it.
Transfer WriteAt(const File& file, const char* buf, size_t count, int64_t offset);

// Where the open file really is, every symlink followed (opened as path); "" when unknown.
std::string RealPathOf(const File& file, const std::string& path);
// The absolute real path of a folder; "" when it cannot be told.
std::string RealFolder(const std::string& folder);
// True when path names the very file that is open (same device and inode).
bool NamesFile(const std::string& path, const File& file);

}  // namespace tsuzuri::os
