// SPDX-License-Identifier: MIT
#include "kit/inotify_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tsuzuri::kit {

namespace {

constexpr uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents =
    IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF | IN_DELETE_SELF;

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

class InotifyWatch : public store::ChangeWatch {
 public:
  explicit InotifyWatch(os::File inotify) : inotify_(std::move(inotify)) {}

  bool Watch(const std::string& opened_path, const os::File& file) override {
    if (!IsLocalFileSystem(file.Fd()) || !IsPlainName(opened_path)) return false;
    for (const std::string& folder : FoldersOnPath(opened_path)) {
      if (!IsPlainName(folder) || !Add(folder, kFolderEvents)) return false;
    }
    return Add(opened_path, kFileEvents);
  }

  bool Changed() override {
    bool changed = false;
    alignas(inotify_event) std::array<char, 4096> events;
    while (::read(inotify_.Fd(), events.data(), events.size()) > 0) changed = true;
    return changed;
  }

 private:
  bool Add(const std::string& path, uint32_t events) {
    return ::inotify_add_watch(inotify_.Fd(), path.c_str(), events) >= 0;
  }

  os::File inotify_;
};

}  // namespace

std::unique_ptr<store::ChangeWatch> MakeInotifyWatch() {
  os::File inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  if (!inotify.IsOpen()) return nullptr;
  return std::make_unique<InotifyWatch>(std::move(inotify));
}

}  // namespace tsuzuri::kit
