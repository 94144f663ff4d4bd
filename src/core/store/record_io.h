// SPDX-License-Identifier: MIT
#pragma once
// What the record functions and the player's cached records share: opening a
// story file with the store's refusals, and taking a record out of the bytes
// found at its place, with the store's reports.

#include <cstdint>
#include <optional>
#include <string>

#include "core/os/file.h"
#include "core/text.h"

namespace tsuzuri::store {

[[noreturn]] void RecordError(TextView message, int64_t n, const std::string& path,
                              TextView more = {});
void CheckRecordNumber(int64_t n);

// An open story file, closed when it goes out of scope. Only a regular file
// qualifies: a folder, FIFO or device is refused without blocking on it.
class RecordFd {
 public:
  // Opens path the way ResolveStoryPath finds it; throws the store's reports.
  RecordFd(const std::string& path, os::Access access);
  RecordFd(const RecordFd&) = delete;
  RecordFd& operator=(const RecordFd&) = delete;

  int64_t Size() const { return size_; }
  const os::File& File() const { return file_; }
  // The name that opened: path as written, or what the lookup found for it.
  const std::string& OpenedPath() const { return opened_; }

  // Up to count bytes at offset; fewer only at the end of the file.
  size_t ReadAt(char* buf, size_t count, int64_t offset);
  void WriteAt(const char* buf, size_t count, int64_t offset);

 private:
  [[noreturn]] void Fail(TextView message, TextView detail);

  const std::string& path_;
  std::string opened_;
  os::File file_;
  int64_t size_ = 0;
};

// Record n from the got bytes (at most rec_len) read at its place in the file at
// path: nothing when none were there, else its text; throws the damaged-record
// report for a record held only in part or with a length field too big for it.
std::optional<Text> RecordFromBytes(const char* bytes, size_t got, int64_t n, int rec_len,
                                    const std::string& path);

}  // namespace tsuzuri::store
