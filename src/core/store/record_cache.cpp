// SPDX-License-Identifier: MIT
// FileRecords: record files held in memory until their watch says they changed;
// HeldRecords: held until this process writes one.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "core/store/record_file.h"
#include "core/store/record_io.h"

namespace tsuzuri::store {

namespace {

std::atomic<uint64_t> records_written{0};

// Record n of a file whose bytes are held.
Text HeldRecord(const std::string& held, int16_t n, const std::string& path) {
  const int64_t offset = (int64_t{n} - 1) * kRecLen;
  auto size = static_cast<int64_t>(held.size());
  size_t got = offset < size ? static_cast<size_t>(std::min<int64_t>(kRecLen, size - offset)) : 0;
  const char* at = got > 0 ? held.data() + offset : held.data();
  return RecordFromBytes(at, got, n, kRecLen, path).value_or(Text());
}

Text ReadOneRecord(RecordFd& file, int16_t n, const std::string& path) {
  std::array<char, kRecLen> buf;
  size_t got = file.ReadAt(buf.data(), buf.size(), (int64_t{n} - 1) * kRecLen);
  return RecordFromBytes(buf.data(), got, n, kRecLen, path).value_or(Text());
}

}  // namespace

void NoteRecordWritten() { records_written.fetch_add(1, std::memory_order_relaxed); }

class FileRecords::Cache {
 public:
  explicit Cache(std::unique_ptr<ChangeWatch> watch) : watch_(std::move(watch)) {}

  // The held bytes of the file path names, or nullptr.
  const std::string* Find(const std::string& path) {
    LookForChanges(false);
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
  }

  // Holds the bytes of file, just opened for path, when it can; nullptr when not.
  const std::string* Hold(const std::string& path, RecordFd& file) {
    if (!watch_ || file.Size() > kMaxCachedBytes) return nullptr;
    LookForChanges(true);
    const std::string& opened = file.OpenedPath();
    // Watched before the bytes are read: a change after this is heard of.
    if (!watch_->Watch(opened, file.File()) || !os::NamesFile(opened, file.File())) return nullptr;
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    bytes.resize(file.ReadAt(bytes.data(), bytes.size(), 0));
    return &(files_[path] = std::move(bytes));
  }

 private:
  // Drops every held file when this process wrote a record or the watch
  // heard anything; asks the watch at most once per kChangeCheckIntervalMs
  // unless now is true.
  void LookForChanges(bool now) {
    uint64_t written = records_written.load(std::memory_order_relaxed);
    if (written != written_seen_) {
      written_seen_ = written;
      files_.clear();
    }
    if (!watch_) return;
    auto time = std::chrono::steady_clock::now();
    if (!now && time - last_look_ < std::chrono::milliseconds(kChangeCheckIntervalMs)) return;
    last_look_ = time;
    if (watch_->Changed()) files_.clear();
  }

  std::unique_ptr<ChangeWatch> watch_;
  uint64_t written_seen_ = records_written.load(std::memory_order_relaxed);
  std::chrono::steady_clock::time_point last_look_{};
  std::unordered_map<std::string, std::string> files_;
};

FileRecords::FileRecords(std::unique_ptr<ChangeWatch> watch)
    : cache_(std::make_unique<Cache>(std::move(watch))) {}
FileRecords::~FileRecords() = default;

Text FileRecords::ReadRec(const std::string& msg_path, int16_t n) {
  CheckRecordNumber(n);
  const std::string* held = cache_->Find(msg_path);
  if (!held) {
    RecordFd file(msg_path, os::Access::kRead);
    held = cache_->Hold(msg_path, file);
    if (!held) return ReadOneRecord(file, n, msg_path);
  }
  return HeldRecord(*held, n, msg_path);
}

Text HeldRecords::ReadRec(const std::string& msg_path, int16_t n) {
  CheckRecordNumber(n);
  uint64_t written = records_written.load(std::memory_order_relaxed);
  if (written != written_seen_) {
    written_seen_ = written;
    files_.clear();
  }
  auto it = files_.find(msg_path);
  if (it == files_.end()) {
    RecordFd file(msg_path, os::Access::kRead);
    if (file.Size() > FileRecords::kMaxCachedBytes) return ReadOneRecord(file, n, msg_path);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    bytes.resize(file.ReadAt(bytes.data(), bytes.size(), 0));
    it = files_.emplace(msg_path, std::move(bytes)).first;
  }
  return HeldRecord(it->second, n, msg_path);
}

}  // namespace tsuzuri::store
