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

  // The source file, line and column of a character of a record (source only).
  SourcePlace SourcePosition(int record, int column) const;
  // The file a place of the source lies in, as messages name it.
  const std::string& SourceFile(const SourcePlace& place) const;
};

// The name of a folder's story source among several (chapters beside it).
inline constexpr char kStorySourceName[] = "story.src";

// The story source of a folder: its single *.src file, or story.src among
// several; "" when there is neither (or the folder cannot be listed: ec says why).
std::string FolderSource(const std::filesystem::path& dir, std::error_code& ec);

// The first story source in dir (by name) written after records, or else a
// chapter file the folder's source includes written after it; "" when none is.
std::string NewerSource(const std::filesystem::path& dir, const std::filesystem::path& records);

// path: a folder or a file ("" is the current folder); source_path, when not
// empty, is the source to read instead of the folder's msg.txt. Returns false
// when there is nothing to check: a file that cannot be read is reported on
// err, as is a folder that cannot be listed; a source that does not pack leaves
// its errors in in.source.errors. Inputs larger than limit are refused unread.
bool LoadStoryInput(const std::string& path, const std::string& source_path, StoryInput& in,
                    std::ostream& err, const InputLimit& limit = {});

}  // namespace tsuzuri::kit
