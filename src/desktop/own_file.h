// SPDX-License-Identifier: MIT
#pragma once
// The reader's own files (quick saves, settings), without a toolkit. A read
// takes only a regular file of bounded size, never through a symlink, and
// never waits on a FIFO or a device. A write is the core's one safe
// replacement (os::ReplaceFile): a failure at any step leaves the old file
// byte for byte; a symlink at the name is itself replaced (its target is never
// written); any other file that is not a regular one is refused.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/os/replace_file.h"

namespace tsuzuri::desktop {

enum class FileProblem {
  kNone,
  kMissing,     // nothing at the name (reads only)
  kLink,        // a symlink at the name (reads only: a write replaces it)
  kNotRegular,  // a folder, FIFO, device or socket at the name
  kTooLarge,    // over the cap given
  kNotKept,     // read back, the new file did not hold what was written
  kSystem,      // a system call failed: error holds its errno
};

struct FileStatus {
  FileProblem problem = FileProblem::kNone;
  int error = 0;
  bool Ok() const { return problem == FileProblem::kNone; }
};

struct FileRead {
  FileStatus status;
  std::string bytes;
};

FileRead ReadOwnFile(const std::string& path, size_t max_bytes);

// Writes bytes (at most max_bytes of them) as the file at path; the folder must exist.
FileStatus WriteOwnFile(const std::string& path, std::string_view bytes, size_t max_bytes,
                        os::WriteCalls& calls = os::SystemWriteCalls());

// Why, in Japanese, for a note on the page: "ディスクに空きがありません".
std::string ProblemText(const FileStatus& status, size_t max_bytes);

}  // namespace tsuzuri::desktop
