// SPDX-License-Identifier: MIT
#include "core/store/lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace tsuzuri::store {

namespace {

namespace fs = std::filesystem;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::vector<std::string> SplitParts(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (IsSeparator(c)) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// Folds ASCII A-Z and full-width Ａ-Ｚ (U+FF21..U+FF3A) to lower case; every
// other byte stays, so other scripts compare exactly.
std::string FoldCase(const std::string& name) {
  std::string folded = name;
  for (size_t i = 0; i < folded.size(); ++i) {
    unsigned char c = folded[i];
    if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xEF && i + 2 < folded.size() &&
               static_cast<unsigned char>(folded[i + 1]) == 0xBC) {
      unsigned char last = folded[i + 2];
      if (last >= 0xA1 && last <= 0xBA) {
        folded[i + 1] = static_cast<char>(0xBD);
        folded[i + 2] = static_cast<char>(last - 0xA1 + 0x81);
      }
      i += 2;
    }
  }
  return folded;
}

// The entry of dir spelt part, exactly or else without regard to letter case;
// of several case variants the first in byte order wins, so the choice is stable.
std::optional<std::string> FindEntry(const fs::path& dir, const std::string& part) {
  if (Exists(dir / part)) return part;
  std::string wanted = FoldCase(part);
  std::optional<std::string> best;
  std::error_code ec;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (FoldCase(entry) == wanted && (!best || entry < *best)) best = entry;
  }
  return best;
}

StoryFile Fault(FileFault fault, int error_number = 0) {
  StoryFile file;
  file.fault = fault;
  file.error_number = error_number;
  return file;
}

FileFault OpenFault(int error_number) {
  return error_number == ENOENT || error_number == ENOTDIR ? FileFault::kMissing
                                                           : FileFault::kUnreadable;
}

// Reads at most max_bytes + 1 bytes, so an oversized file shows itself even
// when it grew after fstat.
StoryFile ReadAll(int fd, size_t max_bytes) {
  StoryFile file;
  char buf[1 << 16];
  for (;;) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fault(FileFault::kUnreadable, errno);
    if (got == 0) return file;
    file.bytes.insert(file.bytes.end(), buf, buf + got);
    if (file.bytes.size() > max_bytes) return Fault(FileFault::kTooLarge);
  }
}

// Up to head_bytes of the file's start; the rest is left unread.
StoryFile ReadHead(int fd, size_t head_bytes) {
  StoryFile file;
  file.bytes.resize(head_bytes);
  size_t have = 0;
  while (have < head_bytes) {
    ssize_t got = ::read(fd, file.bytes.data() + have, head_bytes - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Fault(FileFault::kUnreadable, errno);
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  file.bytes.resize(have);
  return file;
}

// head_only: a file longer than limit is no fault, and only limit bytes are read.
StoryFile ReadOpen(int fd, size_t limit, bool head_only) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return Fault(FileFault::kUnreadable, errno);
  if (S_ISDIR(st.st_mode)) return Fault(FileFault::kFolder);
  if (!S_ISREG(st.st_mode)) return Fault(FileFault::kNotRegular);
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (!head_only && size > limit) return Fault(FileFault::kTooLarge);
  StoryFile file = head_only ? ReadHead(fd, limit) : ReadAll(fd, limit);
  file.size = head_only ? std::max<uint64_t>(size, file.bytes.size()) : file.bytes.size();
  return file;
}

// Where an open file really is, every symlink followed; "" when unknown.
std::string RealPathOf(int fd, const std::string& path) {
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string real(PATH_MAX, '\0');
  ssize_t n = ::readlink(link.c_str(), real.data(), real.size());
  if (n > 0 && real[0] == '/') {
    real.resize(static_cast<size_t>(n));
    return real;
  }
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return "";
  real = resolved;
  std::free(resolved);
  return real;
}

bool IsWithin(const std::string& real, const std::string& folder) {
  if (folder == "/") return true;
  return real.compare(0, folder.size(), folder) == 0 &&
         (real.size() == folder.size() || real[folder.size()] == '/');
}

// The checks of every story file read; head_only as for ReadOpen.
StoryFile ReadChecked(const std::string& as_written, size_t limit, bool head_only) {
  if (as_written.empty()) return Fault(FileFault::kEmptyName);
  // No file name holds NUL; the system call would read the name only up to it.
  if (as_written.find('\0') != std::string::npos) return Fault(FileFault::kMissing, ENOENT);
  if (EscapesStoryFolder(as_written)) return Fault(FileFault::kEscapes);
  std::string path = ResolveStoryPath(as_written);
  // O_NONBLOCK: opening a FIFO must not wait for a writer; fstat then refuses it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Fault(OpenFault(errno), errno);
  // A symlink inside the folder may lead out of it: judged by where it leads.
  StoryFile file =
      LeavesStoryFolder(fd, path) ? Fault(FileFault::kEscapes) : ReadOpen(fd, limit, head_only);
  ::close(fd);
  return file;
}

}  // namespace

bool LeavesStoryFolder(int fd, const std::string& path) {
  std::string real = RealPathOf(fd, path);
  char* cwd = ::getcwd(nullptr, 0);
  if (real.empty() || cwd == nullptr) {
    std::free(cwd);
    return false;
  }
  bool inside = IsWithin(real, cwd);
  std::free(cwd);
  return !inside;
}

bool EscapesStoryFolder(const std::string& as_written) {
  if (as_written.empty()) return false;
  if (IsSeparator(as_written[0])) return true;
  bool drive = as_written.size() >= 2 && as_written[1] == ':' &&
               ((as_written[0] >= 'A' && as_written[0] <= 'Z') ||
                (as_written[0] >= 'a' && as_written[0] <= 'z'));
  if (drive) return true;
  int depth = 0;
  for (const std::string& part : SplitParts(as_written)) {
    if (part.empty() || part == ".") continue;
    depth += part == ".." ? -1 : 1;
    if (depth < 0) return true;
  }
  return false;
}

std::string ResolveStoryPath(const std::string& as_written) {
  bool has_nul = as_written.find('\0') != std::string::npos;
  if (as_written.empty() || has_nul || Exists(as_written) || EscapesStoryFolder(as_written)) {
    return as_written;
  }
  fs::path dir;
  for (const std::string& part : SplitParts(as_written)) {
    if (part.empty() || part == ".") continue;
    std::optional<std::string> found = part == ".." ? part : FindEntry(dir, part);
    if (!found) return as_written;
    dir /= *found;
  }
  if (dir.empty()) return as_written;
  // A trailing separator names a folder, as it does on Windows.
  return IsSeparator(as_written.back()) ? dir.string() + '/' : dir.string();
}

StoryFile ReadStoryFile(const std::string& as_written, size_t max_bytes) {
  return ReadChecked(as_written, max_bytes, false);
}

StoryFile ReadStoryFileHead(const std::string& as_written, size_t head_bytes) {
  return ReadChecked(as_written, head_bytes, true);
}

std::string FaultText(const StoryFile& file) {
  switch (file.fault) {
    case FileFault::kNone:
      return "no fault";
    case FileFault::kEmptyName:
      return "no file name";
    case FileFault::kEscapes:
      return "outside the story's folder";
    case FileFault::kMissing:
      return "no such file";
    case FileFault::kFolder:
      return "a folder, not a file";
    case FileFault::kNotRegular:
      return "not a regular file (a FIFO or a device)";
    case FileFault::kTooLarge:
      return "file too large";
    case FileFault::kUnreadable:
      return std::strerror(file.error_number);
  }
  return "unreadable";
}

}  // namespace tsuzuri::store
