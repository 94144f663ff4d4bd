// SPDX-License-Identifier: MIT
#pragma once
// Reading the kit's inputs whole, within what a story can hold, and writing its
// outputs without replacing what the name does not own: a symlink's target is
// written, not the link; a FIFO or device is written straight into; "-" is
// standard output.

#include <cstddef>
#include <ostream>
#include <string>

#include "kit/record_image.h"

namespace tsuzuri::kit {

// The most a kit input may hold, in records: a record file is refused past
// records * 256 bytes, a story source past records * kSourceBytesPerRecord.
struct InputLimit {
  int records = kMaxRecords;
  size_t RecordFileBytes() const;
  size_t SourceBytes() const;
  // "32767 records of 256 bytes (8388352 bytes)", for messages.
  std::string RecordFileText() const;
  std::string SourceText() const;
};

// Generous room for a record's source line: every byte a raw-byte escape
// with its space takes 3 of them, plus comments.
inline constexpr size_t kSourceBytesPerRecord = 1024;

enum class InputKind { kRecordFile, kSource };

// The whole contents of a regular file no larger than the limit allows for its
// kind; false with a reason when it cannot be read or is larger.
bool ReadWholeFile(const std::string& path, InputKind kind, std::string& contents,
                   std::string& reason, const InputLimit& limit = {});

// The target "-" means standard output: out gets the contents and is flushed.
inline constexpr char kStandardOutput[] = "-";

// Writes contents to path. A regular file (or a new one) is replaced whole by
// os::ReplaceFile (core/os/replace_file.h), keeping the old file's mode and, where
// permitted, its owner; a symlink is followed and its target replaced; a FIFO
// or character device is written into directly; "-" goes to out. False with a
// reason; a failed or killed write leaves the old file as it was.
bool WriteOutput(const std::string& path, const std::string& contents, std::ostream& out,
                 std::string& reason);

// True when both names exist and are the same file (after symlinks).
bool SameFile(const std::string& a, const std::string& b);

// The name of an output target for messages: "standard output" for "-".
std::string OutputName(const std::string& path);

}  // namespace tsuzuri::kit
