// SPDX-License-Identifier: MIT
// FileRecords: record files held in memory until inotify says they changed;
// HeldRecords: held until this process writes one.

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <unordered_map>
#include <vector>

#include "core/store/record_file.h"
#include "core/store/record_io.h"

namespace tsuzuri::store {

namespace {

std::atomic<uint64_t> records_written{0};

constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                   IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF;

// File systems whose every change passes through this machine's kernel, so
// inotify hears of it: not network or FUSE ones.
bool IsLocalFileSystem(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  constexpr std::array<unsigned long, 7> kLocal = {
      0xEF53,      // ext2, ext3, ext4
      0x01021994,  // tmpfs
      0x858458F6,  // ramfs
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0xF2F52010,  // f2fs
      0x794C7630,  // overlayfs
  };
  // std::find, not std::ranges::find: the web build's C++ library lacks the latter.
  return std::find(kLocal.begin(), kLocal.end(), static_cast<unsigned long>(fs.f_type)) !=
         kLocal.end();
}

// The folders a change to would change what path names: "a/b/c" gives ".",
// "a" and "a/b"; "/a/b" gives "/" and "/a".
std::vector<std::string> FoldersOnPath(const std::string& path) {
  std::vector<std::string> folders{path.starts_with('/') ? "/" : "."};
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    folders.push_back(path.substr(0, slash));
  }
  return folders;
}

// A link (or a name that cannot be looked at) is not held: inotify would watch
// where it points, not the folders on the way there.
bool IsPlainName(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode);
}

bool SameFile(const std::string& path, int fd) {
  struct stat named;
  struct stat opened;
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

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
  Cache() : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~Cache() {
    if (inotify_ >= 0) ::close(inotify_);
  }
  Cache(const Cache&) = delete;
  Cache& operator=(const Cache&) = delete;

  // The held bytes of the file path names, or nullptr.
  const std::string* Find(const std::string& path) {
    LookForChanges(false);
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second;
  }

  // Holds the bytes of file, just opened for path, when it can; nullptr when not.
  const std::string* Hold(const std::string& path, RecordFd& file) {
    if (inotify_ < 0 || file.Size() > kMaxCachedBytes || !IsLocalFileSystem(file.Fd())) {
      return nullptr;
    }
    LookForChanges(true);
    const std::string& opened = file.OpenedPath();
    // Watched before the bytes are read: a change after this is heard of.
    if (!Watch(opened) || !SameFile(opened, file.Fd())) return nullptr;
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    bytes.resize(file.ReadAt(bytes.data(), bytes.size(), 0));
    return &(files_[path] = std::move(bytes));
  }

 private:
  bool Watch(const std::string& opened) {
    if (!IsPlainName(opened)) return false;
    for (const std::string& folder : FoldersOnPath(opened)) {
      if (!IsPlainName(folder) || ::inotify_add_watch(inotify_, folder.c_str(), kFolderEvents) < 0) {
        return false;
      }
    }
    return ::inotify_add_watch(inotify_, opened.c_str(), kFileEvents) >= 0;
  }

  // Drops every held file when this process wrote a record or inotify
  // reports anything; asks inotify at most once per kChangeCheckInterval
  // unless now is true.
  void LookForChanges(bool now) {
    uint64_t written = records_written.load(std::memory_order_relaxed);
    if (written != written_seen_) {
      written_seen_ = written;
      files_.clear();
    }
    auto time = std::chrono::steady_clock::now();
    if (!now && time - last_look_ < kChangeCheckInterval) return;
    last_look_ = time;
    alignas(inotify_event) std::array<char, 4096> events;
    while (::read(inotify_, events.data(), events.size()) > 0) files_.clear();
  }

  int inotify_;
  uint64_t written_seen_ = records_written.load(std::memory_order_relaxed);
  std::chrono::steady_clock::time_point last_look_{};
  std::unordered_map<std::string, std::string> files_;
};

FileRecords::FileRecords() : cache_(std::make_unique<Cache>()) {}
FileRecords::~FileRecords() = default;

Text FileRecords::ReadRec(const std::string& msg_path, int16_t n) {
  CheckRecordNumber(n);
  const std::string* held = cache_->Find(msg_path);
  if (!held) {
    RecordFd file(msg_path, O_RDONLY);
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
    RecordFd file(msg_path, O_RDONLY);
    if (file.Size() > FileRecords::kMaxCachedBytes) return ReadOneRecord(file, n, msg_path);
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    bytes.resize(file.ReadAt(bytes.data(), bytes.size(), 0));
    it = files_.emplace(msg_path, std::move(bytes)).first;
  }
  return HeldRecord(it->second, n, msg_path);
}

}  // namespace tsuzuri::store
