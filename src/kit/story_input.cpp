// SPDX-License-Identifier: MIT
#include "kit/story_input.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "kit/source_files.h"

namespace tsuzuri::kit {

namespace fs = std::filesystem;

namespace {

// The match is exact and covers only the last extension: "a.src" passes, "a.SRC" and "a.src.txt"
// do not.
bool IsSourceName(const fs::path& p) { return p.extension() == ".src"; }

// A bare name has an empty parent path, so "story.src" gives "." and "a/b.src" gives "a";
// media_dir is thus set even for a file in the current folder.
std::string FolderOf(const std::string& file) {
  fs::path parent = fs::path(file).parent_path();
  return parent.empty() ? "." : parent.string();
}

}  // namespace

// Looks at regular files directly in dir, not in its subfolders. When the folder cannot be opened,
// ec is set, the loop has nothing to visit and "" comes back, so callers that must tell this from
// an absent source test ec.
std::string FolderSource(const fs::path& dir, std::error_code& ec) {
  std::string found;
  int count = 0;
  bool has_story = false;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // A separate code, so that one entry whose type cannot be read is skipped and does not pass
    // for a failure of the folder.
    std::error_code entry_ec;
    if (!entry.is_regular_file(entry_ec) || !IsSourceName(entry.path())) continue;
    ++count;
    found = entry.path().string();
    has_story |= entry.path().filename() == kStorySourceName;
  }
  // Two chapters without a story.src give "", since neither can be preferred; a single source is
  // taken whatever its name.
  if (count > 1) return has_story ? (dir / kStorySourceName).string() : "";
  return found;
}

namespace {

// False has two meanings: an unreadable file is reported on err, while a source with errors writes
// nothing here and leaves them in in.source.errors.
bool LoadSource(const std::string& file, StoryInput& in, std::ostream& err,
                const InputLimit& limit) {
  std::string reason;
  if (!ReadSourceFiles(file, in.source, reason, limit)) {
    err << file << ": error: cannot read: " << reason << '\n';
    return false;
  }
  // Set before the error test, so a caller left with a source that does not pack still knows its
  // name and that it was a source.
  in.from_source = true;
  in.file = file;
  if (!in.source.errors.empty()) return false;
  in.story = StoryFromSource(in.source);
  return true;
}

bool LoadRecords(const std::string& file, StoryInput& in, std::ostream& err,
                 const InputLimit& limit) {
  std::string image;
  std::string reason;
  if (!ReadWholeFile(file, InputKind::kRecordFile, image, reason, limit)) {
    err << file << ": error: cannot read: " << reason << '\n';
    return false;
  }
  in.file = file;
  in.story = StoryFromRecords(SplitRecords(image));
  return true;
}

// The constant false lets callers report and fail in one return statement.
bool CannotRead(const std::string& target, const std::error_code& ec, std::ostream& err) {
  err << target << ": error: cannot read: " << ec.message() << '\n';
  return false;
}

// A chapter file the folder's story source includes (from a folder under it)
// written after packed; "" when there is none.
std::string NewerChapter(const fs::path& dir, fs::file_time_type packed) {
  std::error_code ec;
  std::string main = FolderSource(dir, ec);
  if (main.empty()) return "";
  for (const std::string& chapter : IncludedFiles(main)) {
    std::error_code time_ec;
    fs::file_time_type written = fs::last_write_time(chapter, time_ec);
    if (!time_ec && written > packed) return chapter;
  }
  return "";
}

}  // namespace

std::string NewerSource(const fs::path& dir, const fs::path& records) {
  std::error_code ec;
  fs::file_time_type packed = fs::last_write_time(records, ec);
  // Without the packing time there is nothing to compare with, so no source is called newer.
  if (ec) return "";
  std::vector<std::string> newer;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    std::error_code time_ec;
    if (!entry.is_regular_file(time_ec) || !IsSourceName(entry.path())) continue;
    fs::file_time_type written = fs::last_write_time(entry.path(), time_ec);
    // Strictly later: a source stamped with the same time as the records counts as up to date.
    if (!time_ec && written > packed) newer.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting makes the reported file the same on each run.
  std::sort(newer.begin(), newer.end());
  if (newer.empty()) return NewerChapter(dir, packed);
  return newer.front();
}

void StoryInput::WriteSourceErrors(std::ostream& out) const { kit::WriteSourceErrors(source, out); }

SourcePlace StoryInput::SourcePosition(int record, int column) const {
  SourcePlace place{0, 1, 1};
  if (record < 1 || record > static_cast<int>(source.records.size())) return place;
  const SourceRecord& rec = source.records[record - 1];
  place.file = rec.file;
  if (rec.line > 0) place.line = rec.line;
  // The range check above was made against source.records only, so story.records must be at least
  // as long.
  const StoryRecord& decoded = story.records[record - 1];
  if (column < 1 || column > static_cast<int>(decoded.offsets.size())) return place;
  // columns is indexed by byte, not by character: after one two-byte character, column 2 has
  // offset 2 and reads columns[2].
  uint32_t offset = decoded.offsets[column - 1];
  if (offset < rec.columns.size()) place.column = static_cast<int>(rec.columns[offset]);
  return place;
}

// File 0 is answered with the name the story was loaded under. The reference points into this
// object and lives no longer than it does.
const std::string& StoryInput::SourceFile(const SourcePlace& place) const {
  if (place.file > 0 && place.file < static_cast<int>(source.files.size()))
    return source.files[place.file];
  return file;
}

bool LoadStoryInput(const std::string& path, const std::string& source_path, StoryInput& in,
                    std::ostream& err, const InputLimit& limit) {
  std::string target = path.empty() ? "." : path;
  std::error_code ec;
  bool is_dir = fs::is_directory(target, ec);
  if (!source_path.empty()) {
    // The media folder follows path when one is given, even if the source lies elsewhere; only
    // without a path is it the source's own folder.
    in.media_dir = path.empty() ? FolderOf(source_path) : (is_dir ? target : FolderOf(target));
    return LoadSource(source_path, in, err, limit);
  }
  // A path that does not exist also comes this way, and the attempt to read it produces the
  // message.
  if (!is_dir) {
    in.media_dir = FolderOf(target);
    return IsSourceName(target) ? LoadSource(target, in, err, limit)
                                : LoadRecords(target, in, err, limit);
  }
  in.media_dir = target;
  fs::path msg = fs::path(target) / "msg.txt";
  bool has_msg = fs::exists(msg, ec);
  if (ec) return CannotRead(target, ec, err);
  if (has_msg) {
    // Only noted for the caller: the records are loaded even when a source is newer.
    in.stale_source = NewerSource(target, msg);
    // With no path given, messages say "msg.txt" and not "./msg.txt".
    return LoadRecords(path.empty() ? "msg.txt" : msg.string(), in, err, limit);
  }
  std::string src = FolderSource(target, ec);
  if (ec) return CannotRead(target, ec, err);
  if (!src.empty()) return LoadSource(src, in, err, limit);
  err << target << ": error: no msg.txt here, nor a story source (one *.src, or story.src)\n";
  return false;
}

}  // namespace tsuzuri::kit
