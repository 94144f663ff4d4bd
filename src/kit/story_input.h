// SPDX-License-Identifier: MIT
#pragma once
// Finding and loading the story a kit command was pointed at: a folder with
// msg.txt, a folder with one story source (*.src), a record file or a source.

#include <filesystem>
#include <ostream>
#include <string>

#include "kit/file_io.h"
#include "kit/source_format.h"
#include "kit/story.h"

namespace tsuzuri::kit {

struct StoryInput {
  Story story;
  std::string file;       // as findings name it
  std::string media_dir;  // where the story's pictures and sounds are looked up
  bool from_source = false;
  ParsedSource source;
  // A folder's msg.txt was read while a story source beside it is newer:
  // that source's path, else "".
  std::string stale_source;

  // What keeps the source from packing, one line each (see LoadStoryInput).
  void WriteSourceErrors(std::ostream& out) const;

  // The source line and column of a character of a record (source only).
  void SourcePosition(int record, int column, int& line, int& source_column) const;
};

// The first story source in dir (by name) written after records, "" when none is.
std::string NewerSource(const std::filesystem::path& dir, const std::filesystem::path& records);

// path: a folder or a file ("" is the current folder); source_path, when not
// empty, is the source to read instead of the folder's msg.txt. Returns false
// when there is nothing to check: a file that cannot be read is reported on
// err, as is a folder that cannot be listed; a source that does not pack leaves
// its errors in in.source.errors. Inputs larger than limit are refused unread.
bool LoadStoryInput(const std::string& path, const std::string& source_path, StoryInput& in,
                    std::ostream& err, const InputLimit& limit = {});

}  // namespace tsuzuri::kit
