// SPDX-License-Identifier: MIT
#include "core/os/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "core/os/replace_file.h"

namespace tsuzuri::os {

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempTail = 6;  // as mkstemp's XXXXXX
constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameTries = 100;

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTempChar(char c) { return c != '\0' && std::strchr(kTempChars, c) != nullptr; }

bool IsTempName(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTempMark;
  if (name.size() != prefix.size() + kTempTail || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!IsTempChar(name[i])) return false;
  }
  return true;
}

std::vector<std::string> TempNames(int dir_fd, const std::string& base) {
  std::vector<std::string> names;
  int listing_fd = ::dup(dir_fd);
  DIR* listing = listing_fd < 0 ? nullptr : ::fdopendir(listing_fd);
  if (listing == nullptr) {
    if (listing_fd >= 0) ::close(listing_fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTempName(entry->d_name, base)) names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

// Only our own plain file that no live write has locked is a leftover; the
// name is checked again under the lock, so a file put there since is kept.
bool RemoveIfStale(int dir_fd, const std::string& name) {
  File fd{
      ::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  struct stat st;
  if (fd.Fd() < 0 || ::fstat(fd.Fd(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) return false;
  if (::flock(fd.Fd(), LOCK_EX | LOCK_NB) != 0) return false;
  struct stat now;
  if (::fstatat(dir_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (now.st_dev != st.st_dev || now.st_ino != st.st_ino) return false;
  return ::unlinkat(dir_fd, name.c_str(), 0) == 0;
}

std::string RandomTail() {
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kTempChars - 2);
  std::string tail(kTempTail, 'X');
  for (char& c : tail) c = kTempChars[pick(engine)];
  return tail;
}

// Where the file system has no such locks, a write goes on without one: a
// cleaner there cannot lock the file either, so it leaves it alone.
void Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

}  // namespace

TempFile::~TempFile() {
  if (!name.empty() && !renamed) ::unlink(name.c_str());
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int RemoveStaleTemps(const std::string& path) {
  File dir{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.Fd() < 0) return 0;
  int removed = 0;
  for (const std::string& name : TempNames(dir.Fd(), BaseOf(path))) {
    if (RemoveIfStale(dir.Fd(), name)) ++removed;
  }
  return removed;
}

bool OpenUnnamed(const std::string& path, TempFile& temp) {
  temp.file = File(::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!temp.file.IsOpen()) return false;
  Lock(temp.file.Fd());
  return true;
}

// A cleaner may take the name between its creation and the lock: then the
// file has no link left, and a new one is made.
bool OpenNamed(const std::string& path, TempFile& temp) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = path + kTempMark + std::string(kTempTail, 'X');
    File made{::mkostemp(name.data(), O_CLOEXEC)};
    if (!made.IsOpen()) return false;
    Lock(made.Fd());
    struct stat st;
    if (::fstat(made.Fd(), &st) != 0) {
      int error_number = errno;
      ::unlink(name.c_str());
      errno = error_number;
      return false;
    }
    if (st.st_nlink == 0) continue;
    temp.file = std::move(made);
    temp.name = std::move(name);
    return true;
  }
  errno = EEXIST;
  return false;
}

bool LinkUnnamed(const std::string& path, TempFile& temp) {
  const std::string proc = "/proc/self/fd/" + std::to_string(temp.file.Fd());
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = path + kTempMark + RandomTail();
    int linked = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, only a privileged process can link the descriptor itself.
    if (linked != 0 && errno != EEXIST)
      linked = ::linkat(temp.file.Fd(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace tsuzuri::os
