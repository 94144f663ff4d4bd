#include "core/store/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/store/codepage.h"
#include "core/store/lookup.h"

namespace tsuzuri::store {

namespace {

constexpr int kMaxRecLen = kRecLen > kQueryRecLen ? kRecLen : kQueryRecLen;
constexpr int64_t kLastCountable = kMaxRecords;  // CountRecs counts in 16 bits

Text Name(const std::string& path) { return FromUtf8(path); }

Text SystemReason(int error) { return FromUtf8(std::strerror(error)); }

[[noreturn]] void FileError(TextView message, TextView detail, const std::string& path) {
  Text head(message);
  head += u'(';
  head += detail;
  head += u')';
  throw FatalError(QuotedReport(head, Name(path)));
}

[[noreturn]] void RecordError(TextView message, int64_t n, const std::string& path,
                              TextView more = {}) {
  Text detail = u"レコード " + DecimalText(n);
  if (!more.empty()) detail += u"、" + Text(more);
  FileError(message, detail, path);
}

void CheckRecordNumber(int64_t n) {
  if (n < 1) throw FatalError(QuotedReport(kBadRecordNumberMessage, DecimalText(n)));
}

// Opens path the way ResolveStoryPath finds it. A name that opens as written is
// what the lookup would return, so reading pays for the lookup only on a miss;
// creating a file must look first, or it would make a second spelling.
int OpenAsStoryNames(const std::string& path, int flags) {
  if (!(flags & O_CREAT)) {
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || (errno != ENOENT && errno != ENOTDIR)) return fd;
  }
  return ::open(ResolveStoryPath(path).c_str(), flags, 0666);
}

// An open story file, closed when it goes out of scope. Only a regular file
// qualifies: a folder, FIFO or device is refused without blocking on it.
class RecordFd {
 public:
  RecordFd(const std::string& path, int flags) : path_(path) {
    fd_ = OpenAsStoryNames(path, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) FileError(kOpenFailedMessage, SystemReason(errno), path_);
    struct stat st;
    if (::fstat(fd_, &st) != 0) Fail(kOpenFailedMessage, SystemReason(errno));
    if (S_ISDIR(st.st_mode)) Fail(kOpenFailedMessage, SystemReason(EISDIR));
    if (!S_ISREG(st.st_mode)) Fail(kOpenFailedMessage, u"Not a regular file");
    size_ = st.st_size;
  }
  ~RecordFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  RecordFd(const RecordFd&) = delete;
  RecordFd& operator=(const RecordFd&) = delete;

  int64_t Size() const { return size_; }

  // Up to count bytes at offset; fewer only at the end of the file.
  size_t ReadAt(char* buf, size_t count, int64_t offset) {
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

  void WriteAt(const char* buf, size_t count, int64_t offset) {
    size_t done = 0;
    while (done < count) {
      ssize_t r = ::pwrite(fd_, buf + done, count - done, offset + done);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) Fail(kWriteFailedMessage, SystemReason(errno));
      done += r;
    }
  }

 private:
  [[noreturn]] void Fail(TextView message, TextView detail) {
    ::close(fd_);
    fd_ = -1;
    FileError(message, detail, path_);
  }

  const std::string& path_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// Record n of a file of rec_len-byte records, or nothing when the record lies
// wholly past the end of the file. Reads within the record only.
std::optional<Text> ReadRecord(const std::string& path, int64_t n, int rec_len) {
  CheckRecordNumber(n);
  RecordFd file(path, O_RDONLY);
  std::array<char, kMaxRecLen> buf;
  size_t got = file.ReadAt(buf.data(), rec_len, (n - 1) * rec_len);
  if (got == 0) return std::nullopt;
  if (got < static_cast<size_t>(rec_len)) RecordError(kDamagedRecordMessage, n, path);
  auto length = static_cast<unsigned char>(buf[0]) | static_cast<unsigned char>(buf[1]) << 8;
  if (length > rec_len - kLengthBytes) RecordError(kDamagedRecordMessage, n, path);
  return DecodeCp932(std::string_view(buf.data() + kLengthBytes, length));
}

bool IsEndMarker(TextView text) { return text.starts_with(kEndMarker); }

}  // namespace

Text ReadRec(const std::string& path, int16_t n) {
  return ReadRecord(path, n, kRecLen).value_or(Text());
}

Text ReadQuery(const std::string& path, int32_t n) {
  return ReadRecord(path, n, kQueryRecLen).value_or(Text());
}

void WriteRec(const std::string& path, TextView text, int16_t n) {
  CheckRecordNumber(n);
  EncodeResult encoded = EncodeCp932(text);
  if (encoded.bad_char) {
    throw FatalError(QuotedReport(kUnencodableMessage, Text(1, text[*encoded.bad_char])));
  }
  constexpr size_t kRoom = kRecLen - kLengthBytes;
  if (encoded.bytes.size() > kRoom) {
    RecordError(kTextTooLongMessage, n, path, DecimalText(encoded.bytes.size()) + u" バイト");
  }
  std::array<char, kRecLen> record{};  // unused bytes are written as zero
  record[0] = static_cast<char>(encoded.bytes.size() & 0xFF);
  record[1] = static_cast<char>(encoded.bytes.size() >> 8);
  encoded.bytes.copy(record.data() + kLengthBytes, kRoom);
  // Writing past the end leaves a hole that reads as zero: empty records.
  RecordFd file(path, O_WRONLY | O_CREAT);
  file.WriteAt(record.data(), record.size(), (int64_t{n} - 1) * kRecLen);
}

int16_t CountRecs(const std::string& path) {
  for (int64_t n = 1; n <= kLastCountable; ++n) {
    std::optional<Text> text = ReadRecord(path, n, kRecLen);
    if (!text || IsEndMarker(*text)) return static_cast<int16_t>(n - 1);
  }
  // A file of exactly 32767 records without a marker still has a count; a record
  // after them (even a marker) does not.
  if (!ReadRecord(path, kLastCountable + 1, kRecLen)) return static_cast<int16_t>(kLastCountable);
  throw FatalError(QuotedReport(kOverflowMessage, Name(path)));
}

}  // namespace tsuzuri::store
