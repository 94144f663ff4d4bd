// SPDX-License-Identifier: MIT
#include "kit/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "kit/record_image.h"

namespace tsuzuri::kit {

namespace {

// Reads whole files under a size limit and writes whole outputs, with failures returned as false
// and a reason. Input is checked for kind and size on the open descriptor, then read with the same
// limit enforced again. For output, symlinks are followed first, and the kind of the target
// decides the way: a regular or absent file is replaced through a temporary file and a rename,
// while a FIFO or character device is written in place. Standard output goes to the caller's
// stream instead.
std::string ErrnoText(int error) { return std::strerror(error); }

// Closes the descriptor when it goes out of scope.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Hands the descriptor over so that the caller can check the result of close; the destructor
  // then finds -1 and does not close it twice.
  int Release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// False with reason left untouched means the limit was passed; a read error fills it in. contents
// changes only once the whole file has been read.
bool ReadAll(int fd, size_t max_bytes, std::string& contents, std::string& reason) {
  std::string data;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = ErrnoText(errno);
      return false;
    }
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (data.size() + static_cast<size_t>(n) > max_bytes) return false;
    data.append(buf, static_cast<size_t>(n));
  }
  contents = std::move(data);
  return true;
}

bool WriteAll(int fd, const std::string& contents) {
  size_t done = 0;
  while (done < contents.size()) {
    // write may take fewer bytes than offered: if 4 of 10 are taken, the next call offers the
    // remaining 6.
    ssize_t w = ::write(fd, contents.data() + done, contents.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

// The file a name finally stands for: each symlink on the last component is
// followed (a dangling one names the file it would create). False on a loop.
bool FollowLinks(std::string& path, std::string& reason) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A name that lstat cannot look up ends the search as well; the caller's own stat then tells
    // an absent file from an error.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      reason = ErrnoText(errno);
      return false;
    }
    // readlink adds no terminating zero, so the returned count sets the length.
    target.resize(static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // A relative target counts from the link's own folder: out/a pointing to b becomes out/b. A
    // link without a slash is in the current folder, where its target already resolves.
    if (target.front() != '/' && slash != std::string::npos) {
      target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  reason = ErrnoText(ELOOP);
  return false;
}

// Written in place: nothing to rename over a FIFO or a device.
bool WriteInto(const std::string& path, const std::string& contents, std::string& reason) {
  Fd out{::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
  if (out.fd < 0 || !WriteAll(out.fd, contents)) {
    reason = ErrnoText(errno);
    return false;
  }
  // Some write errors are reported only at close, so its result counts too.
  if (::close(out.Release()) != 0) {
    reason = ErrnoText(errno);
    return false;
  }
  return true;
}

mode_t NewFileMode() {
  // umask can be read only by setting it, so the old value is put back at once. A mask of 022
  // gives 0644, where mkstemp alone would leave 0600.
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
  // The owner is changed before the mode, because a change of owner can clear the set-id bits.
  if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
    // A set-id bit is kept only with the owner it was given for.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) mode &= 0777;
  }
  ::fchmod(fd, mode);
}

bool ReplaceFile(const std::string& path, const std::string& contents, const struct stat* old,
                 std::string& reason) {
  // The temporary file is in the target's own folder, since rename cannot cross file systems.
  std::string temp = path + ".tmp-XXXXXX";
  Fd fd{::mkstemp(temp.data())};
  if (fd.fd < 0) {
    reason = ErrnoText(errno);
    return false;
  }
  TakeAttributes(fd.fd, old);
  // No fsync: the rename alone keeps readers from a half-written file, and
  // every output can be made again from its input, which is never touched.
  bool ok = WriteAll(fd.fd, contents);
  int saved = errno;
  // close stands first so that it runs even after a failed write.
  ok = ::close(fd.Release()) == 0 && ok;
  if (!ok && saved == 0) saved = errno;
  // The rename is tried only after a complete write and close. On any failure the target keeps its
  // old contents and the temporary file is removed.
  if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
  reason = ErrnoText(ok ? errno : saved);
  ::unlink(temp.c_str());
  return false;
}

bool WriteStream(const std::string& contents, std::ostream& out, std::string& reason) {
  // Cleared so that an error left by an earlier call is not reported; a stream can also fail
  // without setting errno.
  errno = 0;
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.flush();
  if (out) return true;
  reason = errno != 0 ? ErrnoText(errno) : "write error";
  return false;
}

}  // namespace

size_t InputLimit::RecordFileBytes() const {
  return static_cast<size_t>(records) * kRecordSize;
}

size_t InputLimit::SourceBytes() const {
  return static_cast<size_t>(records) * kSourceBytesPerRecord;
}

std::string InputLimit::RecordFileText() const {
  return std::to_string(records) + " records of " + std::to_string(kRecordSize) + " bytes (" +
         std::to_string(RecordFileBytes()) + " bytes)";
}

std::string InputLimit::SourceText() const {
  return std::to_string(SourceBytes()) + " bytes, " + std::to_string(kSourceBytesPerRecord) +
         " for each of " + std::to_string(records) + " records";
}

bool ReadWholeFile(const std::string& path, InputKind kind, std::string& contents,
                   std::string& reason, const InputLimit& limit) {
  bool records = kind == InputKind::kRecordFile;
  size_t max_bytes = records ? limit.RecordFileBytes() : limit.SourceBytes();
  std::string too_large = records ? "larger than a story can hold: at most " + limit.RecordFileText()
                                  : "larger than a story source may be: at most " + limit.SourceText();
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the check of the kind
  // below then turns it away.
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  struct stat st;
  if (in.fd < 0 || ::fstat(in.fd, &st) != 0) {
    reason = ErrnoText(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
    return false;
  }
  if (static_cast<uintmax_t>(st.st_size) > max_bytes) {
    reason = too_large;
    return false;
  }
  try {
    if (ReadAll(in.fd, max_bytes, contents, reason)) return true;
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
    return false;
  }
  // ReadAll gives no reason when the limit is passed, which happens if the file grew after fstat.
  // The test relies on reason being empty on entry.
  if (reason.empty()) reason = too_large;
  return false;
}

bool WriteOutput(const std::string& path, const std::string& contents, std::ostream& out,
                 std::string& reason) {
  if (path == kStandardOutput) return WriteStream(contents, out, reason);
  std::string target = path;
  if (!FollowLinks(target, reason)) return false;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    // Only a missing file may be created; any other error, such as a folder that may not be
    // searched, is reported.
    if (errno != ENOENT) {
      reason = ErrnoText(errno);
      return false;
    }
    return ReplaceFile(target, contents, nullptr, reason);
  }
  if (S_ISREG(st.st_mode)) return ReplaceFile(target, contents, &st, reason);
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return WriteInto(target, contents, reason);
  reason = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file, FIFO or character device";
  return false;
}

// Compares device and inode, so two spellings, hard links or symlinks of one file count as the
// same. A name that cannot be looked up matches nothing, not even itself.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (a == kStandardOutput || b == kStandardOutput) return false;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string OutputName(const std::string& path) {
  return path == kStandardOutput ? "standard output" : path;
}

}  // namespace tsuzuri::kit
