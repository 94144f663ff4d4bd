// SPDX-License-Identifier: MIT
#pragma once
// A story source read from its file, with the chapter files it includes.
// Includes are read only from the source's own folder and the folders under
// it: a name that leads elsewhere (an absolute path, "..", a symlink out) is
// refused, so packing a source never copies another file into a story.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "kit/file_io.h"
#include "kit/source_format.h"

namespace tsuzuri::kit {

// Reads includes from disk, from the main source's folder and under it only.
class FolderIncludes : public IncludeReader {
 public:
  FolderIncludes(const std::string& main, const InputLimit& limit);
  std::string Key(const std::string& shown) const override;
  bool Read(const std::string& including, const std::string& named, IncludedFile& file,
            std::string& reason) const override;

 private:
  std::filesystem::path root_;
  InputLimit limit_;
};

// Reads and parses the source at path and what it includes; false, with a
// reason, when path itself cannot be read. Include failures are in out.errors.
bool ReadSourceFiles(const std::string& path, ParsedSource& out, std::string& reason,
                     const InputLimit& limit = {});

// The chapter files the source at path includes, at every depth, as messages
// name them; without parsing the records (for a quick look at their times).
std::vector<std::string> IncludedFiles(const std::string& path);

// What keeps the source from packing, one line each:
// "FILE:LINE:COLUMN: error: message", with " [rule]" where a rule fits.
void WriteSourceErrors(const ParsedSource& parsed, std::ostream& out);

// The records' text bytes, record n at index n - 1.
std::vector<std::string> RecordTexts(ParsedSource&& parsed);

}  // namespace tsuzuri::kit
