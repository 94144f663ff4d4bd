// SPDX-License-Identifier: MIT
#include "kit/pack.h"

#include <filesystem>

#include "kit/record_image.h"
#include "kit/source_files.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {

namespace {

// Reading a file while replacing it would lose it: refused before reading.
bool OutputIsInput(const std::string& in_path, const std::string& out_path, std::ostream& err) {
  if (!SameFile(in_path, out_path)) return false;
  err << out_path << ": error: the output is the input file " << in_path
      << "; name another output\n";
  return true;
}

// Turns the result of WriteOutput into the exit status that PackFile and UnpackFile return.
int Write(const std::string& out_path, const std::string& contents, std::ostream& out,
          std::ostream& err) {
  std::string reason;
  if (WriteOutput(out_path, contents, out, reason)) return 0;
  if (out_path != kStandardOutput) {
    err << out_path << ": error: cannot write: " << reason << '\n';
  }
  return 1;
}

}  // namespace

int PackFile(const std::string& source_path, const std::string& out_path, std::ostream& out,
             std::ostream& err, const InputLimit& limit) {
  if (OutputIsInput(source_path, out_path, err)) return 1;
  ParsedSource parsed;
  std::string reason;
  if (!ReadSourceFiles(source_path, parsed, reason, limit)) {
    err << source_path << ": error: cannot read: " << reason << '\n';
    return 1;
  }
  // Must come before RecordTexts below, which is handed parsed by move. One error is enough to
  // stop here, with the output file still untouched.
  WriteSourceErrors(parsed, err);
  if (!parsed.errors.empty()) return 1;
  return Write(out_path, JoinRecords(RecordTexts(std::move(parsed))), out, err);
}

// "story/a.src" gives "story/msg.txt"; a bare "a.src" has an empty parent path and gives
// "msg.txt", relative to the working folder.
std::string RecordFileBeside(const std::string& source_path) {
  std::filesystem::path folder = std::filesystem::path(source_path).parent_path();
  return (folder / "msg.txt").string();
}

// Unlike packing, which stops at any source error, unpacking carries on past damaged records: only
// an output that is the input, a failed read or a failed write gives 1.
int UnpackFile(const std::string& msg_path, const std::string& out_path, std::ostream& out,
               std::ostream& err, const InputLimit& limit, JumpNames names) {
  if (OutputIsInput(msg_path, out_path, err)) return 1;
  std::string image;
  std::string reason;
  if (!ReadWholeFile(msg_path, InputKind::kRecordFile, image, reason, limit)) {
    err << msg_path << ": error: cannot read: " << reason << '\n';
    return 1;
  }
  std::vector<UnpackNote> notes;
  std::string source = UnpackToSource(SplitRecords(image), msg_path, notes, names);
  // Notes are warnings and leave the exit status alone, so a caller that must know of damage has
  // to look at err. They are printed before the write, and so appear even when that fails.
  for (const UnpackNote& note : notes) {
    err << msg_path << ':' << note.record << ": warning: record is damaged: " << note.message
        << "; unpacked the bytes that are there\n";
  }
  return Write(out_path, source, out, err);
}

}  // namespace tsuzuri::kit
