// SPDX-License-Identifier: MIT
#include "lsp/story_view.h"

#include <filesystem>

#include "kit/file_io.h"
#include "kit/lint_media.h"
#include "kit/source_files.h"
#include "lsp/text_position.h"

namespace tsuzuri::lsp {

namespace {

namespace fs = std::filesystem;

// The disk's includes, with an open document's text in place of its file.
class OpenIncludes : public kit::IncludeReader {
 public:
  // Keeps references to docs and texts, so both must outlive it. texts collects what was read
  // under each shown name, and Parse fills the story's files from it.
  OpenIncludes(const std::string& main, const Documents& docs,
               std::map<std::string, std::string>& texts)
      : disk_(main, kit::InputLimit{}), docs_(docs), texts_(texts) {}

  std::string Key(const std::string& shown) const override { return disk_.Key(shown); }

  bool Read(const std::string& including, const std::string& named, kit::IncludedFile& file,
            std::string& reason) const override {
    // The disk comes first even for an open document, since the shown name and key used to look it
    // up are taken from file afterwards. A document that is open but unreadable on disk still
    // counts as read.
    bool read = disk_.Read(including, named, file, reason);
    const std::string* open = docs_.Find(file.shown);
    if (open == nullptr && !file.key.empty()) open = docs_.Find(file.key);
    if (open != nullptr && !file.shown.empty()) {
      file.text = *open;
      // The disk's failure no longer matters once the editor's text stands in.
      reason.clear();
      read = true;
    }
    if (read) texts_[file.shown] = file.text;
    return read;
  }

 private:
  kit::FolderIncludes disk_;
  const Documents& docs_;
  std::map<std::string, std::string>& texts_;
};

std::string FolderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  // A bare file name has an empty parent path, which means the current folder.
  return folder.empty() ? "." : folder;
}

}  // namespace

StoryView::StoryView(const std::string& main, const Documents& docs, const std::string& media_dir) {
  Parse(main, docs, media_dir);
  // With errors in the source, the story and lint stay empty, but Parse has already filled files,
  // names and records, so navigation still works.
  if (!Packs()) return;
  in_.story = kit::StoryFromSource(in_.source);
  kit::FolderMediaChecker media(in_.media_dir);
  lint_ = kit::LintStory(in_.story, media);
  kit::LintSourceNames(in_.source, lint_);
}

void StoryView::Parse(const std::string& main, const Documents& docs,
                      const std::string& media_dir) {
  std::map<std::string, std::string> texts;
  std::string text;
  if (const std::string* open = docs.Find(main)) {
    text = *open;
  } else {
    std::string reason;
    kit::ReadWholeFile(main, kit::InputKind::kSource, text, reason);
  }
  // The main source does not pass through OpenIncludes, so its text is entered by hand; the loop
  // over files below would otherwise find it empty.
  texts[main] = text;
  OpenIncludes includes(main, docs, texts);
  in_.source = kit::ParseSource(text, main, &includes);
  in_.file = main;
  in_.from_source = true;
  in_.media_dir = media_dir.empty() ? FolderOf(main) : media_dir;
  for (const std::string& path : in_.source.files) {
    StoryFile& file = files_.emplace_back();
    file.path = path;
    file.text = texts[path];
  }
  // A separate loop, because lines are views into text. While files_ still grows its elements
  // move, and a short string's characters move with it, which would leave the views dangling.
  for (StoryFile& file : files_) {
    file.lines = SplitLines(file.text);
    file.scans.resize(file.lines.size());
  }
  // try_emplace keeps the first of several equal names. The pointers lead into in_.source.names,
  // which must not change from here on.
  for (const kit::RecordName& name : in_.source.names) names_.try_emplace(name.name, &name);
  for (size_t i = 0; i < in_.source.records.size(); ++i) {
    const kit::SourceRecord& rec = in_.source.records[i];
    if (rec.line > 0) records_by_line_[{rec.file, rec.line - 1}] = static_cast<int>(i) + 1;
  }
}

const kit::RecordName* StoryView::FindName(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}

int StoryView::FileOf(const std::string& path) const {
  for (size_t i = 0; i < files_.size(); ++i) {
    if (files_[i].path == path) return static_cast<int>(i);
  }
  return -1;
}

const LineScan& StoryView::Scan(int file, int line) {
  StoryFile& f = files_.at(file);
  LineScan& scan = f.scans.at(line);
  // An empty token list stands for "not scanned yet", so a line that yields no tokens is scanned
  // again each time. A file or line out of range throws from at().
  if (scan.tokens.empty() && !f.lines[line].empty()) scan = ScanLine(f.lines[line]);
  return scan;
}

LineScan StoryView::ScanOnce(int file, int line) const {
  const StoryFile& f = files_.at(file);
  const LineScan& kept = f.scans.at(line);
  // Uses a scan that is already kept but stores none; either way the caller gets its own copy.
  return kept.tokens.empty() ? ScanLine(f.lines[line]) : kept;
}

const std::vector<VariableUse>& StoryView::Variables() {
  // Made once per view; this cannot go stale, as the view's text is not read again after Parse.
  if (variables_) return *variables_;
  variables_.emplace();
  for (int file = 0; file < static_cast<int>(files_.size()); ++file) {
    for (int line = 0; line < static_cast<int>(files_[file].lines.size()); ++line) {
      for (const Token& t : ScanOnce(file, line).tokens) {
        if (t.kind == TokenKind::kVariable)
          variables_->push_back({file, line, t.start, t.length, t.name, t.store});
      }
    }
  }
  return *variables_;
}

int StoryView::RecordOn(int file, int line) const {
  auto it = records_by_line_.find({file, line});
  return it == records_by_line_.end() ? 0 : it->second;
}

LinePlace StoryView::RecordPlace(int record) const {
  const auto& records = in_.source.records;
  // Record 0, the callers' sign for "none", and numbers past the last record both end here, before
  // the index below is formed.
  if (record < 1 || record > static_cast<int>(records.size())) return {-1, 0};
  const kit::SourceRecord& rec = records[record - 1];
  if (rec.line == 0) return {-1, 0};
  return {rec.file, rec.line - 1};
}

}  // namespace tsuzuri::lsp
