// SPDX-License-Identifier: MIT
#include "desktop/slot_files.h"

#include <filesystem>
#include <system_error>

#include "reader/words.h"

namespace tsuzuri::desktop {

// Maps slot names to files and moves save bytes in and out of them. Reading and writing both take
// their path from FileOf: the quick slot gets quick_file_ itself, and another name is joined to
// its stem, so saves/quick.json with the name 3 gives saves/quick-3.json. Failures come back in
// the return value.
std::string SlotFiles::FileOf(const std::string& name) const {
  if (name == reader::SlotName(reader::kQuickSlot)) return quick_file_;
  std::filesystem::path path(quick_file_);
  return (path.parent_path() / (path.stem().string() + "-" + name + ".json")).string();
}

reader::SlotStore::Read SlotFiles::ReadBlob(const std::string& name) {
  FileRead read = ReadOwnFile(FileOf(name), reader::kMaxSaveBytes);
  if (read.status.problem == FileProblem::kMissing) return {Problem::kMissing, {}, {}};
  if (!read.status.Ok())
    return {Problem::kUnreadable, {}, ProblemText(read.status, reader::kMaxSaveBytes)};
  return {Problem::kNone, std::move(read.bytes), {}};
}

std::optional<std::string> SlotFiles::WriteBlob(const std::string& name, std::string_view bytes) {
  const std::filesystem::path file(FileOf(name));
  std::error_code error;
  // Creates missing parents too; a folder that already exists sets no error.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return reader::Words("QuickSave", "保存先のフォルダを作れません");
  const FileStatus written = WriteOwnFile(file.string(), bytes, reader::kMaxSaveBytes, *calls_);
  if (!written.Ok()) return ProblemText(written, reader::kMaxSaveBytes);
  return std::nullopt;
}

}  // namespace tsuzuri::desktop
