// SPDX-License-Identifier: MIT
#include "core/store/record_io.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "core/error.h"
#include "core/os/file.h"
#include "core/store/codepage.h"
#include "core/store/lookup.h"
#include "core/store/record_file.h"

namespace tsuzuri::store {

namespace {

Text SystemReason(int error) { return FromUtf8(std::strerror(error)); }

// path is the name as the caller gave it, not the spelling the lookup found, so a report names the
// file the way the story does.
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
os::Opened OpenAsStoryNames(const std::string& path, os::Access access, std::string& opened) {
  if (access != os::Access::kCreateWrite) {
    os::Opened first = os::OpenFile(path, access);
    // Only a missing name or folder on the way leads on to the lookup. Any other error, such as
    // EACCES, goes back at once for the constructor to report.
    if (first.file.IsOpen() || (first.error_number != ENOENT && first.error_number != ENOTDIR)) {
      opened = path;
      return first;
    }
  }
  opened = ResolveStoryPath(path);
  return os::OpenFile(opened, access);
}

}  // namespace

[[noreturn]] void RecordError(TextView message, int64_t n, const std::string& path, TextView more) {
  Text detail = u"レコード " + DecimalText(n);
  if (!more.empty()) detail += u"、" + Text(more);
  FileError(message, detail, path);
}

// Checks the lower bound only: CountRecs asks for record 32768 on purpose to tell a full file from
// an overlong one, so an upper limit here would break it.
void CheckRecordNumber(int64_t n) {
  if (n < 1) throw FatalError(QuotedReport(kBadRecordNumberMessage, DecimalText(n)));
}

// path_ is a reference, so the string passed in must outlive this object; reports read it long
// after opening.
RecordFd::RecordFd(const std::string& path, os::Access access) : path_(path) {
  os::Opened opened = OpenAsStoryNames(path, access, opened_);
  if (!opened.file.IsOpen()) {
    FileError(kOpenFailedMessage, SystemReason(opened.error_number), path_);
  }
  file_ = std::move(opened.file);
  // Asks about the open file rather than its name, so the type and size belong to the very file
  // that is read. The size is not updated by later writes.
  int error_number = 0;
  std::optional<os::FileInfo> info = os::Stat(file_, error_number);
  if (!info) Fail(kOpenFailedMessage, SystemReason(error_number));
  if (info->type == os::FileType::kFolder) Fail(kOpenFailedMessage, SystemReason(EISDIR));
  if (info->type != os::FileType::kRegular) Fail(kOpenFailedMessage, u"Not a regular file");
  size_ = static_cast<int64_t>(info->size);
}

size_t RecordFd::ReadAt(char* buf, size_t count, int64_t offset) {
  os::Transfer got = os::ReadAt(file_, buf, count, offset);
  if (got.error_number != 0) Fail(kReadFailedMessage, SystemReason(got.error_number));
  return got.bytes;
}

void RecordFd::WriteAt(const char* buf, size_t count, int64_t offset) {
  os::Transfer put = os::WriteAt(file_, buf, count, offset);
  if (put.error_number != 0) Fail(kWriteFailedMessage, SystemReason(put.error_number));
}

// The file is closed before the throw, so this object can do no more reads or writes afterwards.
void RecordFd::Fail(TextView message, TextView detail) {
  file_.Close();
  FileError(message, detail, path_);
}

std::optional<Text> RecordFromBytes(const char* bytes, size_t got, int64_t n, int rec_len,
                                    const std::string& path) {
  if (got == 0) return std::nullopt;
  // In a 300-byte file of 256-byte records, record 2 gets 44 bytes and is damaged, while record 3
  // gets 0 and is merely absent.
  if (got < static_cast<size_t>(rec_len)) RecordError(kDamagedRecordMessage, n, path);
  // The casts keep bytes from 0x80 up from turning negative: FE 00 is 254, the most a 256-byte
  // record can hold, and 2C 01 is 300, which is refused.
  auto length = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
  if (length > rec_len - kLengthBytes) RecordError(kDamagedRecordMessage, n, path);
  return DecodeCp932(std::string_view(bytes + kLengthBytes, length));
}

}  // namespace tsuzuri::store
