// SPDX-License-Identifier: MIT
#include "core/store/lookup.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/os/read_file.h"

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

FileFault StoreFault(os::ReadFault fault) {
  switch (fault) {
    case os::ReadFault::kNone:
      return FileFault::kNone;
    case os::ReadFault::kMissing:
      return FileFault::kMissing;
    case os::ReadFault::kFolder:
      return FileFault::kFolder;
    case os::ReadFault::kNotRegular:
      return FileFault::kNotRegular;
    case os::ReadFault::kTooLarge:
      return FileFault::kTooLarge;
    case os::ReadFault::kOutside:
      return FileFault::kEscapes;
    case os::ReadFault::kUnreadable:
      return FileFault::kUnreadable;
  }
  return FileFault::kUnreadable;
}

os::ReadFault OsFault(FileFault fault) {
  switch (fault) {
    case FileFault::kFolder:
      return os::ReadFault::kFolder;
    case FileFault::kNotRegular:
      return os::ReadFault::kNotRegular;
    case FileFault::kTooLarge:
      return os::ReadFault::kTooLarge;
    default:
      return os::ReadFault::kUnreadable;
  }
}

// The checks of every story file read; head_only: only the first limit bytes.
StoryFile ReadChecked(const std::string& as_written, size_t limit, bool head_only) {
  if (as_written.empty()) return Fault(FileFault::kEmptyName);
  // No file name holds NUL; the system call would read the name only up to it.
  if (as_written.find('\0') != std::string::npos) return Fault(FileFault::kMissing, ENOENT);
  if (EscapesStoryFolder(as_written)) return Fault(FileFault::kEscapes);
  // A symlink inside the folder may lead out of it: judged by where it leads.
  os::FileRead<std::vector<uint8_t>> read = os::ReadRegularFile<std::vector<uint8_t>>(
      ResolveStoryPath(as_written), head_only ? os::Head(limit, ".") : os::Whole(limit, "."));
  StoryFile file = Fault(StoreFault(read.fault), read.error_number);
  file.bytes = std::move(read.bytes);
  file.size = read.size;
  return file;
}

}  // namespace

bool LeavesStoryFolder(const std::string& path) {
  return os::OpenRegularFile(path, os::Head(0, ".")).fault == os::ReadFault::kOutside;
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
    default:
      return os::ReadFaultText(OsFault(file.fault), file.error_number);
  }
}

}  // namespace tsuzuri::store
