// SPDX-License-Identifier: MIT
#pragma once
// The one bounded read of a regular file, with one set of checks and messages:
// what every reader of a whole file (a story's media, the kit's inputs, a
// SoundFont) refuses, it refuses here and says so in the same words.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include "core/os/file.h"

namespace tsuzuri::os {

enum class ReadFault {
  kNone,
  kMissing,     // no such file (error_number says which part was missing)
  kFolder,      // a folder
  kNotRegular,  // a FIFO, a device or a socket: never read, never waited on
  kTooLarge,    // larger than the request's max_bytes
  kOutside,     // its real path is outside the request's folder
  kUnreadable,  // open, fstat or read failed otherwise (error_number says why)
};

struct ReadRequest {
  size_t max_bytes = 0;
  // A longer file is no fault: only its first max_bytes are read.
  bool head_only = false;
  // When set, the file must lie inside this folder once every symlink is followed.
  std::string inside_folder;
};

// A whole file of at most max_bytes.
inline ReadRequest Whole(size_t max_bytes, std::string inside_folder = {}) {
  return {max_bytes, false, std::move(inside_folder)};
}
// The first bytes of a file of any length; Head(0) makes only the checks.
inline ReadRequest Head(size_t bytes, std::string inside_folder = {}) {
  return {bytes, true, std::move(inside_folder)};
}

template <typename Bytes>
struct FileRead {
  Bytes bytes;
  ReadFault fault = ReadFault::kNone;
  int error_number = 0;
  uint64_t size = 0;  // of the whole file, when bytes hold only its head
};

// The open file, once every check but the read's own has passed.
struct CheckedFile {
  File file;
  uint64_t size = 0;
  ReadFault fault = ReadFault::kNone;
  int error_number = 0;
};
CheckedFile OpenRegularFile(const std::string& path, const ReadRequest& request);

// The file at path read whole (or its head), or the fault that stopped it.
// Reads at most max_bytes + 1, so a file that grew after it was measured is
// still refused as too large.
template <typename Bytes = std::string>
FileRead<Bytes> ReadRegularFile(const std::string& path, const ReadRequest& request) {
  FileRead<Bytes> read;
  CheckedFile checked = OpenRegularFile(path, request);
  read.fault = checked.fault;
  read.error_number = checked.error_number;
  if (read.fault != ReadFault::kNone) return read;
  size_t room = request.head_only ? request.max_bytes : request.max_bytes + 1;
  read.bytes.resize(static_cast<size_t>(std::min<uint64_t>(checked.size + 1, room)));
  size_t have = 0;
  for (;;) {
    Transfer got = Read(checked.file, reinterpret_cast<char*>(read.bytes.data()) + have,
                        read.bytes.size() - have);
    have += got.bytes;
    if (got.error_number != 0) return {{}, ReadFault::kUnreadable, got.error_number, 0};
    if (have < read.bytes.size() || have == room) break;
    read.bytes.resize(std::min(room, read.bytes.size() * 2));
  }
  read.bytes.resize(have);
  if (!request.head_only && have > request.max_bytes) return {{}, ReadFault::kTooLarge, 0, 0};
  read.size = request.head_only ? std::max<uint64_t>(checked.size, have) : have;
  return read;
}

// The one description of a fault, for messages: "no such file", "is a folder", ...
// kMissing and kUnreadable add the system's words when error_number says more.
std::string ReadFaultText(ReadFault fault, int error_number);

}  // namespace tsuzuri::os
