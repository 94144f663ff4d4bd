// SPDX-License-Identifier: MIT
#include "kit/source_files.h"

#include <algorithm>
#include <filesystem>

namespace tsuzuri::kit {

namespace {

namespace fs = std::filesystem;

// True when path lies in folder or under it (both already canonical).
bool Inside(const fs::path& folder, const fs::path& path) {
  auto [end, unused] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

class FolderIncludes : public IncludeReader {
 public:
  FolderIncludes(const std::string& main, const InputLimit& limit) : limit_(limit) {
    fs::path folder = fs::path(main).parent_path();
    std::error_code ec;
    root_ = fs::weakly_canonical(fs::absolute(folder.empty() ? fs::path(".") : folder, ec), ec);
  }

  std::string Key(const std::string& shown) const override {
    std::error_code ec;
    return fs::weakly_canonical(fs::absolute(shown, ec), ec).string();
  }

  bool Read(const std::string& including, const std::string& named, IncludedFile& file,
            std::string& reason) const override {
    fs::path name(named);
    if (name.is_absolute()) {
      reason = "an included file is named from the including file's folder, not from /";
      return false;
    }
    fs::path shown = (fs::path(including).parent_path() / name).lexically_normal();
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(shown, ec), ec);
    if (ec || !Inside(root_, real)) {
      reason = "it lies outside the story's folder " + root_.string();
      return false;
    }
    file.shown = shown.string();
    file.key = real.string();
    return ReadWholeFile(real.string(), InputKind::kSource, file.text, reason, limit_);
  }

 private:
  fs::path root_;
  InputLimit limit_;
};

}  // namespace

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

std::vector<std::string> RecordTexts(ParsedSource&& parsed) {
  std::vector<std::string> texts;
  texts.reserve(parsed.records.size());
  for (SourceRecord& rec : parsed.records) texts.push_back(std::move(rec.bytes));
  return texts;
}

}  // namespace tsuzuri::kit
