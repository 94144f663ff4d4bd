// SPDX-License-Identifier: MIT
#include "core/os/read_file.h"

#include <cerrno>
#include <cstring>

namespace tsuzuri::os {

namespace {

CheckedFile Refused(ReadFault fault, int error_number = 0) {
  CheckedFile refused;
  refused.fault = fault;
  refused.error_number = error_number;
  return refused;
}

// ENOTDIR means that a part of the path before the last is not a folder, so the file cannot exist
// and counts as missing too.
ReadFault OpenFault(int error_number) {
  return error_number == ENOENT || error_number == ENOTDIR ? ReadFault::kMissing
                                                           : ReadFault::kUnreadable;
}

// Both paths must already be resolved. For folder "/a/b", "/a/b/c" passes, but "/a/bc" fails
// although its first four characters match, because the next one is not "/".
bool IsWithin(const std::string& real, const std::string& folder) {
  // "/" already ends in the separator, so the test of the following character would reject "/x".
  if (folder == "/") return true;
  return real.compare(0, folder.size(), folder) == 0 &&
         (real.size() == folder.size() || real[folder.size()] == '/');
}

// A file whose real place cannot be told is taken as inside: the name was checked already.
bool LeavesFolder(const File& file, const std::string& path, const std::string& folder) {
  std::string real = RealPathOf(file, path);
  std::string real_folder = RealFolder(folder);
  return !real.empty() && !real_folder.empty() && !IsWithin(real, real_folder);
}

}  // namespace

CheckedFile OpenRegularFile(const std::string& path, const ReadRequest& request) {
  // No file name holds NUL; the system call would read the name only up to it.
  if (path.empty() || path.find('\0') != std::string::npos) {
    return Refused(ReadFault::kMissing, ENOENT);
  }
  // The open is non-blocking, so a FIFO without a writer cannot hang here before its type is
  // checked below.
  Opened opened = OpenFile(path, Access::kRead);
  if (!opened.file.IsOpen()) return Refused(OpenFault(opened.error_number), opened.error_number);
  // Judged on the open descriptor and ahead of the type and size checks, so a folder or an
  // oversized file elsewhere is reported as kOutside.
  if (!request.inside_folder.empty() && LeavesFolder(opened.file, path, request.inside_folder)) {
    return Refused(ReadFault::kOutside);
  }
  int error_number = 0;
  std::optional<FileInfo> info = Stat(opened.file, error_number);
  if (!info) return Refused(ReadFault::kUnreadable, error_number);
  if (info->type == FileType::kFolder) return Refused(ReadFault::kFolder);
  if (info->type != FileType::kRegular) return Refused(ReadFault::kNotRegular);
  // A file of exactly max_bytes passes. A head request skips the test, since the reader stops at
  // max_bytes anyway.
  if (!request.head_only && info->size > request.max_bytes) return Refused(ReadFault::kTooLarge);
  CheckedFile checked;
  // The descriptor moves to the result; on every refusal above, opened closes it on return.
  checked.file = std::move(opened.file);
  checked.size = info->size;
  return checked;
}

std::string ReadFaultText(ReadFault fault, int error_number) {
  switch (fault) {
    case ReadFault::kNone:
      return "no fault";
    case ReadFault::kMissing:
      // The system's wording is used when an errno is known, the fixed phrase when it is 0.
      return error_number != 0 ? std::strerror(error_number) : "no such file";
    case ReadFault::kFolder:
      return "is a folder";
    case ReadFault::kNotRegular:
      return "not a regular file (a FIFO or a device)";
    case ReadFault::kTooLarge:
      return "file too large";
    case ReadFault::kOutside:
      return "outside the folder";
    case ReadFault::kUnreadable:
      return error_number != 0 ? std::strerror(error_number) : "unreadable";
  }
  // Reached only by a value that is none of the enumerators.
  return "unreadable";
}

}  // namespace tsuzuri::os
