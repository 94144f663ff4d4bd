// SPDX-License-Identifier: MIT
#include "kit/playable.h"

#include <filesystem>

#include "core/error.h"
#include "core/store/codepage.h"
#include "kit/file_io.h"
#include "kit/inotify_watch.h"
#include "kit/source_files.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

namespace fs = std::filesystem;

// Record numbers start at 1 while texts_ starts at 0: with three records, 3 reads texts_[2] and 4
// gives an empty Text. Numbers below 1 must be refused first, since 0 would pass the size check
// and index before the start. The path is ignored, as the records are already in memory.
Text PackedRecords::ReadRec(const std::string&, int16_t n) {
  if (n < 1) throw FatalError(QuotedReport(store::kBadRecordNumberMessage, DecimalText(n)));
  if (static_cast<size_t>(n) > texts_.size()) return Text();
  return store::DecodeCp932(texts_[n - 1]);
}

namespace {

std::unique_ptr<store::RecordSource> PackInMemory(const std::string& path,
                                                  const std::string& program, std::ostream& err) {
  ParsedSource parsed;
  std::string reason;
  if (!ReadSourceFiles(path, parsed, reason)) {
    err << program << ": " << path << ": error: cannot read: " << reason << '\n';
    return nullptr;
  }
  WriteSourceErrors(parsed, err);
  // The errors themselves are already on err; this line adds that nothing was played. The nullptr
  // is the caller's only sign of failure.
  if (!parsed.errors.empty()) {
    err << program << ": " << path << " does not pack; nothing was played\n";
    return nullptr;
  }
  return std::make_unique<PackedRecords>(RecordTexts(std::move(parsed)));
}

}  // namespace

std::unique_ptr<store::RecordSource> OpenPlayable(const std::string& path,
                                                  const std::string& program, std::ostream& err) {
  std::error_code ec;
  fs::path target = path.empty() ? fs::path(".") : fs::path(path);
  // A folder whose own name ends in ".src" is still treated as a folder.
  if (target.extension() == ".src" && !fs::is_directory(target, ec)) {
    return PackInMemory(target.string(), program, err);
  }
  bool is_dir = fs::is_directory(target, ec);
  // For a file, only its folder counts: "story/msg.txt" gives "story", and a bare "msg.txt" gives
  // an empty path, which becomes ".".
  fs::path dir = is_dir ? target : target.parent_path();
  if (dir.empty()) dir = ".";
  fs::path msg = dir / store::kDefaultMsgPath;
  // A folder that holds only its source plays that, as the source named would.
  // Any entry named msg.txt (a broken link too) is the story, to be reported as the store finds it.
  if (is_dir && fs::symlink_status(msg, ec).type() == fs::file_type::not_found) {
    std::string source = FolderSource(dir, ec);
    // With no source found either, control falls through to the file reader below.
    if (!source.empty()) return PackInMemory(source, program, err);
  }
  std::string stale = NewerSource(dir, msg);
  if (!stale.empty()) {
    err << program << ": warning: " << stale << " is newer than " << msg.string()
        << ": this plays the older records; pack the source again, or play it directly (" << stale
        << ") [stale-source]\n";
  }
  return std::make_unique<store::FileRecords>(MakeInotifyWatch());
}

// Picks the source by the same steps as OpenPlayable, so the two must be changed together.
// Problems give an empty map and no message, as there is no stream to report to.
std::map<std::string, int> PlayableNames(const std::string& path) {
  std::error_code ec;
  fs::path target = path.empty() ? fs::path(".") : fs::path(path);
  std::string source;
  if (target.extension() == ".src" && !fs::is_directory(target, ec)) {
    source = target.string();
  } else {
    fs::path dir = fs::is_directory(target, ec) ? target : target.parent_path();
    if (dir.empty()) dir = ".";
    // A newer source may have moved its records, so its names could point to the wrong numbers in
    // the older msg.txt.
    if (!NewerSource(dir, dir / store::kDefaultMsgPath).empty()) return {};
    source = FolderSource(dir, ec);
  }
  ParsedSource parsed;
  std::string reason;
  if (source.empty() || !ReadSourceFiles(source, parsed, reason) || !parsed.errors.empty())
    return {};
  std::map<std::string, int> names;
  // emplace keeps the first record number if a name occurs twice.
  for (const RecordName& name : parsed.names) names.emplace(name.name, name.record);
  return names;
}

}  // namespace tsuzuri::kit
