// SPDX-License-Identifier: MIT
#include "kit/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "kit/owned_fd.h"

namespace tsuzuri::kit {

namespace {

constexpr char kTempMark[] = ".tmp-";
constexpr size_t kTempTail = 6;  // as mkstemp's XXXXXX
constexpr char kTempChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNameTries = 100;

struct PathParts {
  std::string dir;
  std::string base;
};

PathParts Split(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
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
  Fd fd{::openat(dir_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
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

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file takes the mode (and owner) of the file it replaces.
void TakeAttributes(int fd, const struct stat* old) {
  if (old == nullptr) {
    ::fchmod(fd, NewFileMode());
    return;
  }
  mode_t mode = old->st_mode & 07777;
  if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
    // A set-id bit is kept only with the owner it was given for.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) mode &= 0777;
  }
  ::fchmod(fd, mode);
}

// A temporary file being written; its name, once it has one, is removed
// unless the file was renamed into place.
struct Temp {
  Fd fd;
  std::string name;
  bool renamed = false;
  ~Temp() {
    if (!name.empty() && !renamed) ::unlink(name.c_str());
  }
};

// Where the file system has no such locks, a write goes on without one: a
// cleaner there cannot lock the file either, so it leaves it alone.
void Lock(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// An unnamed file in the target's folder, locked; false where the file
// system has none.
bool OpenUnnamed(const std::string& path, Temp& temp) {
  temp.fd = Fd(::open(Split(path).dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (temp.fd.Fd() < 0) return false;
  Lock(temp.fd.Fd());
  return true;
}

// A locked "path.tmp-XXXXXX". A cleaner may take the name between its
// creation and the lock: then the file has no link left, and a new one is made.
bool OpenNamed(const std::string& path, Temp& temp) {
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = path + kTempMark + std::string(kTempTail, 'X');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    Fd made{fd};
    Lock(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      ::unlink(name.c_str());
      return false;
    }
    if (st.st_nlink == 0) continue;
    temp.fd = std::move(made);
    temp.name = std::move(name);
    return true;
  }
  errno = EEXIST;
  return false;
}

// Names the written unnamed file beside path, so that it can be renamed over it.
bool LinkUnnamed(const std::string& path, Temp& temp) {
  const std::string proc = "/proc/self/fd/" + std::to_string(temp.fd.Fd());
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string name = path + kTempMark + RandomTail();
    int linked = ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, only a privileged process can link the descriptor itself.
    if (linked != 0 && errno != EEXIST)
      linked = ::linkat(temp.fd.Fd(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      temp.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool WriteSynced(const Temp& temp, const std::string& contents, const struct stat* old) {
  TakeAttributes(temp.fd.Fd(), old);
  return WriteAll(temp.fd.Fd(), contents) && ::fsync(temp.fd.Fd()) == 0;
}

// The close is checked before the rename (it reports a late write error); a
// duplicate keeps the lock meanwhile, so that no cleaner takes the file.
bool CloseAndRename(Temp& temp, const std::string& path) {
  Fd lock{::dup(temp.fd.Fd())};
  if (lock.Fd() < 0) return false;
  if (::close(temp.fd.Release()) != 0 && errno != EINTR) return false;
  if (::rename(temp.name.c_str(), path.c_str()) != 0) return false;
  temp.renamed = true;
  return true;
}

bool Fail(std::string& reason) {
  reason = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

bool ReplaceThroughNamed(const std::string& path, const std::string& contents,
                         const struct stat* old, std::string& reason) {
  Temp temp;
  if (!OpenNamed(path, temp) || !WriteSynced(temp, contents, old) || !CloseAndRename(temp, path))
    return Fail(reason);
  return true;
}

}  // namespace

int RemoveStaleTemps(const std::string& path) {
  const PathParts parts = Split(path);
  Fd dir{::open(parts.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.Fd() < 0) return 0;
  int removed = 0;
  for (const std::string& name : TempNames(dir.Fd(), parts.base)) {
    if (RemoveIfStale(dir.Fd(), name)) ++removed;
  }
  return removed;
}

bool ReplaceFile(const std::string& path, const std::string& contents, const struct stat* old,
                 std::string& reason, TempKind kind) {
  RemoveStaleTemps(path);
  if (kind == TempKind::kNamed) return ReplaceThroughNamed(path, contents, old, reason);
  Temp temp;
  if (!OpenUnnamed(path, temp)) return ReplaceThroughNamed(path, contents, old, reason);
  if (!WriteSynced(temp, contents, old)) return Fail(reason);
  // Linking needs /proc or privilege; without them the named way still works.
  if (!LinkUnnamed(path, temp)) return ReplaceThroughNamed(path, contents, old, reason);
  if (!CloseAndRename(temp, path)) return Fail(reason);
  return true;
}

}  // namespace tsuzuri::kit
