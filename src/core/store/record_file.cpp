// SPDX-License-Identifier: MIT
#include "core/store/record_file.h"

#include <array>
#include <optional>
#include <string_view>

#include "core/error.h"
#include "core/store/codepage.h"
#include "core/store/record_io.h"

namespace tsuzuri::store {

namespace {

constexpr int kMaxRecLen = kRecLen > kQueryRecLen ? kRecLen : kQueryRecLen;
constexpr int64_t kLastCountable = kMaxRecords;  // CountRecs counts in 16 bits

// Record n of a file of rec_len-byte records, or nothing when the record lies
// wholly past the end of the file. Reads within the record only.
std::optional<Text> ReadRecord(const std::string& path, int64_t n, int rec_len) {
  CheckRecordNumber(n);
  RecordFd file(path, os::Access::kRead);
  std::array<char, kMaxRecLen> buf;
  size_t got = file.ReadAt(buf.data(), rec_len, (n - 1) * rec_len);
  return RecordFromBytes(buf.data(), got, n, rec_len, path);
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
  RecordFd file(path, os::Access::kCreateWrite);
  file.WriteAt(record.data(), record.size(), (int64_t{n} - 1) * kRecLen);
  NoteRecordWritten();
}

int16_t CountRecs(const std::string& path) {
  for (int64_t n = 1; n <= kLastCountable; ++n) {
    std::optional<Text> text = ReadRecord(path, n, kRecLen);
    if (!text || IsEndMarker(*text)) return static_cast<int16_t>(n - 1);
  }
  // A file of exactly 32767 records without a marker still has a count; a record
  // after them (even a marker) does not.
  if (!ReadRecord(path, kLastCountable + 1, kRecLen)) return static_cast<int16_t>(kLastCountable);
  throw FatalError(QuotedReport(kOverflowMessage, FromUtf8(path)));
}

}  // namespace tsuzuri::store
