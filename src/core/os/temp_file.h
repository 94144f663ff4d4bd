// SPDX-License-Identifier: MIT
#pragma once
// The temporary file a replacement is written into, beside its target: an
// unnamed one where the file system has them, else "NAME.tmp-XXXXXX". Each is
// locked from its creation until it is renamed into place or gone.

#include <string>

#include "core/os/file.h"

namespace tsuzuri::os {

// A temporary file being written; its name, once it has one, is removed
// unless the file was renamed into place.
struct TempFile {
  File file;
  std::string name;
  bool renamed = false;
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile();
};

// The folder part of path: "." for a bare name, "/" for one at the root.
std::string FolderOf(const std::string& path);

// An unnamed, readable and writable file in path's folder, locked; false
// where the file system has none.
bool OpenUnnamed(const std::string& path, TempFile& temp);

// A locked "path.tmp-XXXXXX"; false with errno set.
bool OpenNamed(const std::string& path, TempFile& temp);

// Names the written unnamed file beside path, so that it can be renamed over it.
bool LinkUnnamed(const std::string& path, TempFile& temp);

}  // namespace tsuzuri::os
