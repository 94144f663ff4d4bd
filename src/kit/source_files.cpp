// SPDX-License-Identifier: MIT
#include "kit/source_files.h"

#include <algorithm>
#include <filesystem>

namespace tsuzuri::kit {

namespace {

namespace fs = std::filesystem;

// True when path lies in folder or under it (both already canonical).
bool Inside(const fs::path& folder, const fs::path& path) {
  // The comparison goes component by component, so a folder /a/story does not hold /a/story2/x. A
  // path shorter than the folder stops the walk before folder.end() and counts as outside; the
  // folder itself counts as inside.
  auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

// A bare name such as "main.src" has an empty parent path, so "." stands in for it. Symlinks are
// resolved here because Read compares root_ with a path resolved the same way.
FolderIncludes::FolderIncludes(const std::string& main, const InputLimit& limit) : limit_(limit) {
  fs::path folder = fs::path(main).parent_path();
  std::error_code ec;
  root_ = fs::weakly_canonical(fs::absolute(folder.empty() ? fs::path(".") : folder, ec), ec);
}

// Must resolve a path exactly as Read does for file.key, or an include that leads back to the main
// source would not be seen as a cycle.
std::string FolderIncludes::Key(const std::string& shown) const {
  std::error_code ec;
  return fs::weakly_canonical(fs::absolute(shown, ec), ec).string();
}

bool FolderIncludes::Read(const std::string& including, const std::string& named,
                          IncludedFile& file, std::string& reason) const {
  fs::path name(named);
  // Tested before the join below: with an absolute right side, operator/ drops the left side
  // altogether.
  if (name.is_absolute()) {
    reason = "an included file is named from the including file's folder, not from /";
    return false;
  }
  fs::path shown = (fs::path(including).parent_path() / name).lexically_normal();
  std::error_code ec;
  // The folder test needs the resolved path, since the one in shown is only tidied as text and may
  // still pass through a symlink. The file is then opened by this same resolved path.
  fs::path real = fs::weakly_canonical(fs::absolute(shown, ec), ec);
  if (ec || !Inside(root_, real)) {
    reason = "it lies outside the story's folder " + root_.string();
    return false;
  }
  file.shown = shown.string();
  file.key = real.string();
  return ReadWholeFile(real.string(), InputKind::kSource, file.text, reason, limit_);
}

namespace {

// The file an "@include" line names, "" when the line is none; the same
// reading of the line as the parser's, without parsing the rest.
std::string IncludeName(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr std::string_view kWord = "@include";
  if (!line.starts_with(kWord) || line.size() == kWord.size()) return "";
  if (line[kWord.size()] != ' ' && line[kWord.size()] != '\t') return "";
  line.remove_prefix(kWord.size());
  // With nothing but blanks left, find_first_not_of gives npos and min cuts the whole line; the
  // next step then computes npos + 1 = 0 and the name comes out empty.
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
  line = line.substr(0, line.find_last_not_of(" \t") + 1);
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"')
    line = line.substr(1, line.size() - 2);
  return std::string(line);
}

// Depth first: a file is listed before the files it includes. keys is the stack of files now being
// read, popped on the way back, so a chapter included from two places is listed twice and only a
// cycle is cut.
void AddIncluded(const FolderIncludes& includes, const std::string& file, const std::string& text,
                 std::vector<std::string>& keys, std::vector<std::string>& out) {
  // keys holds one entry more than the depth, so this stops at depth 16, where the parser refuses
  // an include too.
  if (keys.size() > 16) return;
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos < text.size()) {
    size_t end = std::min(text.find('\n', pos), text.size());
    std::string named = IncludeName(std::string_view(text).substr(pos, end - pos));
    pos = end + 1;
    IncludedFile chapter;
    std::string reason;
    // An include that cannot be read is passed over and its reason dropped; ParseSource is what
    // reports it.
    if (named.empty() || !includes.Read(file, named, chapter, reason)) continue;
    if (std::find(keys.begin(), keys.end(), chapter.key) != keys.end()) continue;
    out.push_back(chapter.shown);
    keys.push_back(chapter.key);
    AddIncluded(includes, chapter.shown, chapter.text, keys, out);
    keys.pop_back();
  }
}

}  // namespace

std::vector<std::string> IncludedFiles(const std::string& path) {
  std::string text;
  std::string reason;
  std::vector<std::string> files;
  if (!ReadWholeFile(path, InputKind::kSource, text, reason)) return files;
  FolderIncludes includes(path, InputLimit{});
  std::vector<std::string> keys{includes.Key(path)};
  AddIncluded(includes, path, text, keys, files);
  return files;
}

// True means only that the main file was read: the caller must still look at out.errors. On false,
// out is left untouched.
bool ReadSourceFiles(const std::string& path, ParsedSource& out, std::string& reason,
                     const InputLimit& limit) {
  std::string text;
  if (!ReadWholeFile(path, InputKind::kSource, text, reason, limit)) return false;
  FolderIncludes includes(path, limit);
  out = ParseSource(text, path, &includes);
  return true;
}

void WriteSourceErrors(const ParsedSource& parsed, std::ostream& out) {
  for (const SourceError& e : parsed.errors) {
    out << parsed.Where(e) << ": error: " << e.message;
    if (!e.rule.empty()) out << " [" << e.rule << ']';
    out << '\n';
  }
}

// Takes the bytes out of parsed, so its records must not be read for text afterwards. Records
// skipped by "@N" give empty strings, which keeps index n - 1 right.
std::vector<std::string> RecordTexts(ParsedSource&& parsed) {
  std::vector<std::string> texts;
  texts.reserve(parsed.records.size());
  for (SourceRecord& rec : parsed.records) texts.push_back(std::move(rec.bytes));
  return texts;
}

}  // namespace tsuzuri::kit
