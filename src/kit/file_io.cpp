// SPDX-License-Identifier: MIT
#include "kit/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "core/os/read_file.h"
#include "core/os/replace_file.h"
#include "kit/owned_fd.h"
#include "kit/record_image.h"

namespace tsuzuri::kit {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// The file a name finally stands for: each symlink on the last component is
// followed (a dangling one names the file it would create). False on a loop.
bool FollowLinks(std::string& path, std::string& reason) {
  // Forty hops is the bound on a chain of links; a chain that has not ended by then is reported as
  // ELOOP, the error the system itself gives for a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A name lstat cannot look at counts as resolved too, so a file still to be created passes
    // through, and WriteOutput's own stat sorts out other errors.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) {
      reason = ErrnoText(errno);
      return false;
    }
    target.resize(static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // A relative target is read from the link's own folder, not the current one: the link
    // "out/map.svg" holding "../x.svg" becomes "out/../x.svg". A link named without a slash sits
    // in the current folder, so its target stands as it is.
    if (target.front() != '/' && slash != std::string::npos) {
      target = path.substr(0, slash + 1) + target;
    }
    path = target;
  }
  reason = ErrnoText(ELOOP);
  return false;
}

// A regular file (or a new one) is replaced whole; a failure is told in the system's own words.
bool Replace(const std::string& path, const std::string& contents, std::string& reason) {
  const os::WriteResult written = os::ReplaceFile(path, contents);
  if (!written.Ok()) reason = os::WriteFaultText(written);
  return written.Ok();
}

// Written in place: nothing to rename over a FIFO or a device.
bool WriteInto(const std::string& path, const std::string& contents, std::string& reason) {
  // Without O_CREAT a name that vanished since the stat is an error rather than a new file;
  // O_NOCTTY keeps a terminal device from becoming this process's controlling terminal.
  Fd out{::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY)};
  if (out.Fd() < 0 || !WriteAll(out.Fd(), contents)) {
    reason = ErrnoText(errno);
    return false;
  }
  // Closed by hand because close can report a write error that came late, and that must turn into
  // a failure here.
  if (::close(out.Release()) != 0) {
    reason = ErrnoText(errno);
    return false;
  }
  return true;
}

bool WriteStream(const std::string& contents, std::ostream& out, std::string& reason) {
  // Cleared first so that a stale errno from some earlier call is not given as the cause; if it is
  // still 0 after a failure, the plain "write error" is used.
  errno = 0;
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Flushed before the test, since buffered bytes could otherwise fail after success was returned.
  out.flush();
  if (out) return true;
  reason = errno != 0 ? ErrnoText(errno) : "write error";
  return false;
}

}  // namespace

size_t InputLimit::RecordFileBytes() const { return static_cast<size_t>(records) * kRecordSize; }

size_t InputLimit::SourceBytes() const {
  // The cast comes before the product, so it is worked out in size_t rather than int: 32767
  // records give 33553408 bytes.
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
  std::string too_large = records
                              ? "larger than a story can hold: at most " + limit.RecordFileText()
                              : "larger than a story source may be: at most " + limit.SourceText();
  try {
    os::FileRead<std::string> read = os::ReadRegularFile(path, os::Whole(max_bytes));
    if (read.fault == os::ReadFault::kNone) {
      // Assigned on success alone, so a caller's contents stay untouched when false is returned.
      contents = std::move(read.bytes);
      return true;
    }
    reason = read.fault == os::ReadFault::kTooLarge
                 ? too_large
                 : os::ReadFaultText(read.fault, read.error_number);
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
  }
  return false;
}

bool WriteOutput(const std::string& path, const std::string& contents, std::ostream& out,
                 std::string& reason) {
  if (path == kStandardOutput) return WriteStream(contents, out, reason);
  std::string target = path;
  if (!FollowLinks(target, reason)) return false;
  struct stat st;
  if (::stat(target.c_str(), &st) != 0) {
    // ENOENT means a new file, which Replace creates; another error, such as a folder that may not
    // be searched, ends the write with its reason.
    if (errno != ENOENT) {
      reason = ErrnoText(errno);
      return false;
    }
    return Replace(target, contents, reason);
  }
  if (S_ISREG(st.st_mode)) return Replace(target, contents, reason);
  if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return WriteInto(target, contents, reason);
  reason = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file, FIFO or character device";
  return false;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  // "-" is a stream and not a file, so it matches nothing, not even another "-".
  if (a == kStandardOutput || b == kStandardOutput) return false;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  // An inode number is unique just within its device, so both must agree. Two hard links to one
  // file therefore count as the same, while two equal names of a file that does not exist do not.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string OutputName(const std::string& path) {
  return path == kStandardOutput ? "standard output" : path;
}

}  // namespace tsuzuri::kit
