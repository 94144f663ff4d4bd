// SPDX-License-Identifier: MIT
#include "core/os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace tsuzuri::os {

namespace {

int Flags(Access access) {
  constexpr int kAlways = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  switch (access) {
    case Access::kRead:
      return O_RDONLY | kAlways;
    case Access::kWrite:
      return O_WRONLY | kAlways;
    // There is no O_TRUNC, so an existing file keeps its contents, and bytes beyond those written
    // stay as they were.
    case Access::kCreateWrite:
      return O_WRONLY | O_CREAT | kAlways;
  }
  return O_RDONLY | kAlways;
}

FileType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::kRegular;
  if (S_ISDIR(mode)) return FileType::kFolder;
  return FileType::kOther;
}

}  // namespace

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the descriptor and leave the object empty.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

File::~File() { Close(); }

// Resetting fd_ to -1 is what makes the later Close in the destructor do nothing, so the caller
// now owns the descriptor.
int File::Release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

int File::Close() {
  if (fd_ < 0) return 0;
  // Linux frees the descriptor even when close fails: it is never closed twice.
  int result = ::close(Release());
  return result == 0 ? 0 : errno;
}

Opened OpenFile(const std::string& path, Access access) {
  Opened opened;
  // The mode matters only when the call creates a file, and the process umask narrows it.
  opened.file = File(::open(path.c_str(), Flags(access), 0666));
  // errno is still the one set by open: the move assignment closes nothing here, as opened.file
  // held no descriptor.
  if (!opened.file.IsOpen()) opened.error_number = errno;
  return opened;
}

std::optional<FileInfo> Stat(const File& file, int& error_number) {
  struct stat st;
  if (::fstat(file.Fd(), &st) != 0) {
    error_number = errno;
    return std::nullopt;
  }
  return FileInfo{TypeOf(st.st_mode), static_cast<uint64_t>(st.st_size),
                  static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Loops because one read call may return less than asked. With 10 bytes wanted and 6 left in the
// file, it gets 6, then 0, and returns bytes 6 with error_number 0.
Transfer Read(const File& file, char* buf, size_t count) {
  Transfer done;
  while (done.bytes < count) {
    ssize_t got = ::read(file.Fd(), buf + done.bytes, count - done.bytes);
    // A signal interrupted the call before any byte moved, so the same request is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) done.error_number = errno;
    if (got <= 0) break;
    done.bytes += static_cast<size_t>(got);
  }
  return done;
}

Transfer ReadAt(const File& file, char* buf, size_t count, int64_t offset) {
  Transfer done;
  while (done.bytes < count) {
    // pread leaves the descriptor's own position alone, so this does not disturb Read; the offset
    // therefore has to advance by hand with done.bytes.
    ssize_t got = ::pread(file.Fd(), buf + done.bytes, count - done.bytes,
                          static_cast<off_t>(offset + static_cast<int64_t>(done.bytes)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) done.error_number = errno;
    if (got <= 0) break;
    done.bytes += static_cast<size_t>(got);
  }
  return done;
}

// A short write is continued where it stopped: for 100 bytes at offset 50, if the first call
// writes 60, the next writes 40 at offset 110.
Transfer WriteAt(const File& file, const char* buf, size_t count, int64_t offset) {
  Transfer done;
  while (done.bytes < count) {
    ssize_t put = ::pwrite(file.Fd(), buf + done.bytes, count - done.bytes,
                           static_cast<off_t>(offset + static_cast<int64_t>(done.bytes)));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      done.error_number = errno;
      break;
    }
    done.bytes += static_cast<size_t>(put);
  }
  return done;
}

std::string RealPathOf(const File& file, const std::string& path) {
  // Asks the kernel through the descriptor itself, so the answer does not depend on what path
  // names by now.
  std::string link = "/proc/self/fd/" + std::to_string(file.Fd());
  std::string real(PATH_MAX, '\0');
  ssize_t n = ::readlink(link.c_str(), real.data(), real.size());
  // Objects without a path, such as pipes, give a link text that does not begin with "/"; these
  // and a failed readlink fall back to resolving path.
  if (n > 0 && real[0] == '/') {
    // readlink adds no terminator, so the buffer is cut to the length it returned.
    real.resize(static_cast<size_t>(n));
    return real;
  }
  return RealFolder(path);
}

std::string RealFolder(const std::string& folder) {
  // Given a null buffer, realpath allocates the result, which must be released with free after
  // copying.
  char* resolved = ::realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return "";
  std::string real = resolved;
  std::free(resolved);
  return real;
}

// Inode numbers are unique only within one device, so both must match. A failure of either call
// counts as a different file.
bool NamesFile(const std::string& path, const File& file) {
  struct stat named;
  struct stat opened;
  return ::stat(path.c_str(), &named) == 0 && ::fstat(file.Fd(), &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace tsuzuri::os
