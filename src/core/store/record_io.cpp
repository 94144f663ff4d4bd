// SPDX-License-Identifier: MIT
#include "core/store/record_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/error.h"
#include "core/store/codepage.h"
#include "core/store/lookup.h"
#include "core/store/record_file.h"

namespace tsuzuri::store {

namespace {

Text SystemReason(int error) { return FromUtf8(std::strerror(error)); }

// The detail goes in parentheses straight after the message, and the path is quoted as the
// culprit. RecordError ends here too, so both kinds of report share one shape.
[[noreturn]] void FileError(TextView message, TextView detail, const std::string& path) {
  Text head(message);
  head += u'(';
  head += detail;
  head += u')';
  throw FatalError(QuotedReport(head, FromUtf8(path)));
}

// Opens path the way ResolveStoryPath finds it. A name that opens as written is
// what the lookup would return, so reading pays for the lookup only on a miss;
// creating a file must look first, or it would make a second spelling.
int OpenAsStoryNames(const std::string& path, int flags, std::string& opened) {
  if (!(flags & O_CREAT)) {
    int fd = ::open(path.c_str(), flags);
    // ENOENT and ENOTDIR go on to the lookup. Another failure, such as EACCES, returns at once
    // with errno still set for the caller's report.
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) {
      opened = path;
      return fd;
    }
  }
  opened = ResolveStoryPath(path);
  return ::open(opened.c_str(), flags, 0666);
}

}  // namespace

[[noreturn]] void RecordError(TextView message, int64_t n, const std::string& path,
                              TextView more) {
  Text detail = u"レコード " + DecimalText(n);
  if (!more.empty()) detail += u"、" + Text(more);
  FileError(message, detail, path);
}

void CheckRecordNumber(int64_t n) {
  if (n < 1) throw FatalError(QuotedReport(kBadRecordNumberMessage, DecimalText(n)));
}

// path_ is a reference to the caller's string, which must outlive this object because Fail reads
// it.
RecordFd::RecordFd(const std::string& path, int flags) : path_(path) {
  // O_NONBLOCK keeps the open of a FIFO from waiting for its other end, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  fd_ = OpenAsStoryNames(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, opened_);
  // No descriptor exists yet, so FileError throws directly. The later checks use Fail, which
  // closes fd_ first: a constructor that throws never runs its destructor.
  if (fd_ < 0) FileError(kOpenFailedMessage, SystemReason(errno), path_);
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail(kOpenFailedMessage, SystemReason(errno));
  if (S_ISDIR(st.st_mode)) Fail(kOpenFailedMessage, SystemReason(EISDIR));
  if (!S_ISREG(st.st_mode)) Fail(kOpenFailedMessage, u"Not a regular file");
  size_ = st.st_size;
}

RecordFd::~RecordFd() {
  if (fd_ >= 0) ::close(fd_);
}

size_t RecordFd::ReadAt(char* buf, size_t count, int64_t offset) {
  size_t got = 0;
  while (got < count) {
    ssize_t r = ::pread(fd_, buf + got, count - got, offset + got);
    if (r == 0) break;
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail(kReadFailedMessage, SystemReason(errno));
    got += r;
  }
  return got;
}

void RecordFd::WriteAt(const char* buf, size_t count, int64_t offset) {
  size_t done = 0;
  while (done < count) {
    // A short write carries on from done. If a later round fails, the bytes already written stay
    // in the file.
    ssize_t r = ::pwrite(fd_, buf + done, count - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) Fail(kWriteFailedMessage, SystemReason(errno));
    done += r;
  }
}

void RecordFd::Fail(TextView message, TextView detail) {
  ::close(fd_);
  // When ReadAt or WriteAt fails, the destructor still runs during unwinding; -1 stops it from
  // closing the same number again.
  fd_ = -1;
  FileError(message, detail, path_);
}

std::optional<Text> RecordFromBytes(const char* bytes, size_t got, int64_t n, int rec_len,
                                    const std::string& path) {
  if (got == 0) return std::nullopt;
  if (got < static_cast<size_t>(rec_len)) RecordError(kDamagedRecordMessage, n, path);
  // Low byte first: 2C 01 gives 0x012C = 300, which is over the 254 a 256-byte record can hold and
  // is reported as damaged.
  auto length = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
  if (length > rec_len - kLengthBytes) RecordError(kDamagedRecordMessage, n, path);
  return DecodeCp932(std::string_view(bytes + kLengthBytes, length));
}

}  // namespace tsuzuri::store
