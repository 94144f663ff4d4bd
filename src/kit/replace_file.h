// SPDX-License-Identifier: MIT
#pragma once
// Replacing a regular file whole: a reader, a full disk, a crash or a kill
// finds the old contents or the new, never a part, and nothing lasting is left
// beside it. The new contents go into an unnamed file of the target's folder
// (O_TMPFILE), named only once they are written and synced; where the file
// system has no unnamed files, into "NAME.tmp-XXXXXX" beside the target. A
// write holds a lock on its temporary file until it is renamed into place, so
// the next write to that name can tell a killed write's leftover from a live
// one and removes only the leftovers.

#include <sys/stat.h>

#include <string>

namespace tsuzuri::kit {

enum class TempKind {
  kUnnamedFirst,  // O_TMPFILE, falling back to a named temporary file
  kNamed,         // a named temporary file only (as where O_TMPFILE is missing)
};

// Writes contents to the regular file (or new file) path: every write, the
// fsync and the close are checked before the rename. The new file takes old's
// mode and, where permitted, its owner (old is null for a new file). Stale
// temporaries of path are removed first. False with a reason; a failure
// leaves the old file as it was and no temporary file behind.
bool ReplaceFile(const std::string& path, const std::string& contents, const struct stat* old,
                 std::string& reason, TempKind kind = TempKind::kUnnamedFirst);

// Removes the leftovers of killed writes to path: files beside it named
// "NAME.tmp-" and six letters or digits, regular, of this user, with no other
// link, that no live write holds. A symlink, a folder or anything else of that
// name is left alone. Returns how many were removed.
int RemoveStaleTemps(const std::string& path);

}  // namespace tsuzuri::kit
