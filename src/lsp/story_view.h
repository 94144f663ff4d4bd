// SPDX-License-Identifier: MIT
#pragma once
// One story as the server sees it: its main source and every file it
// includes, read from the open documents before the disk, parsed, linted,
// and each file's lines cut into tokens.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/lint.h"
#include "kit/story_input.h"
#include "lsp/documents.h"
#include "lsp/line_scan.h"

namespace tsuzuri::lsp {

struct StoryFile {
  std::string path;  // as the editor names it (absolute)
  std::string text;
  std::vector<std::string_view> lines;  // into text
  std::vector<LineScan> scans;          // one per line, made on first need
};

// A record's line: file index and 0-based line.
struct LinePlace {
  int file = 0;
  int line = 0;
};

// A variable where a calculation, condition or choice condition names it.
struct VariableUse {
  int file = 0;
  int line = 0;   // 0-based
  int start = 0;  // 0-based character
  int length = 0;
  std::string name;  // as the player reads it
  bool store = false;
};

class StoryView {
 public:
  // Reads main (an absolute path) and its includes; docs stand in for open
  // files. Media are looked up in media_dir, or else in main's folder.
  StoryView(const std::string& main, const Documents& docs, const std::string& media_dir = "");

  const kit::StoryInput& Input() const { return in_; }
  bool Packs() const { return in_.source.errors.empty(); }
  // Lint's findings (none while the source does not pack).
  const kit::LintResult& Lint() const { return lint_; }
  std::vector<StoryFile>& Files() { return files_; }
  int FileOf(const std::string& path) const;  // -1 when not part of the story
  // A line's tokens, kept for the next request about the same line.
  const LineScan& Scan(int file, int line);
  // The same, not kept: for walks over every line, which would keep the whole story's tokens.
  LineScan ScanOnce(int file, int line) const;
  // The record on a line, 0 when the line holds none.
  int RecordOn(int file, int line) const;
  // Where record n stands; file -1 when it has no line.
  LinePlace RecordPlace(int record) const;
  // Every variable of every file, in file and line order; made on first need.
  const std::vector<VariableUse>& Variables();
  const std::string& MediaDir() const { return in_.media_dir; }
  // The first record given name, nullptr when none is (by an index: the names
  // are looked up once per jump of the story).
  const kit::RecordName* FindName(std::string_view name) const;

 private:
  void Parse(const std::string& main, const Documents& docs, const std::string& media_dir);

  kit::StoryInput in_;
  kit::LintResult lint_;
  std::vector<StoryFile> files_;  // index as ParsedSource::files
  std::map<std::pair<int, int>, int> records_by_line_;
  std::unordered_map<std::string_view, const kit::RecordName*> names_;
  std::optional<std::vector<VariableUse>> variables_;
};

}  // namespace tsuzuri::lsp
