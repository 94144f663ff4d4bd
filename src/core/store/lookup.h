// SPDX-License-Identifier: MIT
#pragma once
// Finding and reading a file a story names. A name is used exactly as written
// when it exists; only when it does not are "\" separators and letter case
// treated as Windows would, inside the current folder (the story's folder).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsuzuri::store {

// The path to open for the name as written (UTF-8); the name itself when
// nothing else matches. The Windows rules never lead outside the current
// folder: an absolute name or one that climbs above it with ".." is only ever
// used as written. Letter case is folded for ASCII and full-width Latin
// letters; other characters must match exactly.
std::string ResolveStoryPath(const std::string& as_written);

// True when the name is absolute ("/x", "\x", "C:x") or climbs above the
// current folder with "..", counting both "/" and "\" as separators.
bool EscapesStoryFolder(const std::string& as_written);

// True when the file path names lies outside the current folder once every
// symlink is followed; false when that cannot be told.
bool LeavesStoryFolder(const std::string& path);

enum class FileFault {
  kNone,
  kEmptyName,
  kEscapes,     // EscapesStoryFolder, or a symlink that leads out of the folder
  kMissing,     // no such file, even by the Windows rules
  kFolder,      // a folder
  kNotRegular,  // a FIFO, a device or a socket
  kTooLarge,    // larger than the caller's limit
  kUnreadable,  // open or read failed otherwise (error_number says why)
};

struct StoryFile {
  std::vector<uint8_t> bytes;
  FileFault fault = FileFault::kNone;
  int error_number = 0;  // errno of a failed open or read
  uint64_t size = 0;     // of the whole file, when bytes hold only its head
};

// Reads a media file a story names, whole. Refuses escaping names and files
// that are outside the folder by their symlinks, and anything
// but a regular file without blocking on it (a FIFO or device is never read).
StoryFile ReadStoryFile(const std::string& as_written, size_t max_bytes);

// The same checks and faults as ReadStoryFile, but only the first head_bytes
// are read: a longer file is no fault, and size tells how long it is.
StoryFile ReadStoryFileHead(const std::string& as_written, size_t head_bytes);

// A short English description of the fault, for warnings.
std::string FaultText(const StoryFile& file);

}  // namespace tsuzuri::store
