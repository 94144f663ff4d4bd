// SPDX-License-Identifier: MIT
#pragma once
// The one safe replacement of a file: a reader, a full disk, a crash or a
// kill finds the old contents or the new, never a part, and nothing lasting
// is left beside it. The new contents go into an unnamed file of the target's
// folder (O_TMPFILE) or, where the file system has none, into
// "NAME.tmp-XXXXXX" beside it; they are written whole, synced, read back and
// compared, and only then renamed over the target, whose folder is synced
// after. A symlink at the target is itself replaced (its target is never
// written); a folder, FIFO, device or socket there is refused. A write holds a
// lock on its temporary file until the rename, so the next write to that name
// can tell a killed write's leftover from a live one and removes only leftovers.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace tsuzuri::os {

// The system calls a write makes through this seam, so that a test can fail any of them.
class WriteCalls {
 public:
  virtual ~WriteCalls() = default;
  virtual ssize_t Write(int fd, const char* data, size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
};

WriteCalls& SystemWriteCalls();

enum class TempKind {
  kUnnamedFirst,  // O_TMPFILE, falling back to a named temporary file
  kNamed,         // a named temporary file only (as where O_TMPFILE is missing)
};

// The mode of a new file, or of one that replaces a symlink; a regular file
// replaced keeps its mode and, where permitted, its owner.
enum class NewFileMode {
  kUmask,      // 0666 less the umask
  kOwnerOnly,  // 0600, and a mode that cannot be set fails the write
};

struct ReplaceOptions {
  NewFileMode new_file_mode = NewFileMode::kUmask;
  TempKind temp = TempKind::kUnnamedFirst;
  WriteCalls* calls = &SystemWriteCalls();
};

enum class WriteFault {
  kNone,
  kNotRegular,  // a folder, FIFO, device or socket at the name
  kNotKept,     // read back, the new file did not hold what was written
  kSystem,      // a system call failed: error_number holds its errno (never 0)
};

struct WriteResult {
  WriteFault fault = WriteFault::kNone;
  int error_number = 0;
  bool Ok() const { return fault == WriteFault::kNone; }
};

// Replaces the file at path (or makes it; the folder must exist) with bytes.
// Stale temporaries of path are removed first. A failure leaves the old file
// as it was and no temporary file behind.
WriteResult ReplaceFile(const std::string& path, std::string_view bytes,
                        const ReplaceOptions& options = {});

// Removes the leftovers of killed writes to path: files beside it named
// "NAME.tmp-" and six letters or digits, regular, of this user, with no other
// link, that no live write holds. A symlink, a folder or anything else of that
// name is left alone. Returns how many were removed.
int RemoveStaleTemps(const std::string& path);

// The fault in English, the system's own words for kSystem ("No space left on device").
std::string WriteFaultText(const WriteResult& result);

}  // namespace tsuzuri::os
