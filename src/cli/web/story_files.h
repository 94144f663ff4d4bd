// SPDX-License-Identifier: MIT
#pragma once
// The story's own files in its site, read as the players read them: msg.txt
// and every media file the script names, under its real name in story/.

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "audio/midi_timing.h"
#include "cli/web/site_writer.h"
#include "core/text.h"
#include "kit/lint_media.h"

namespace tsuzuri::webexport {

struct MediaName {
  kit::MediaKind kind;
  Text name;  // as the script wrote it
};

// What went into the site's story/, relative to it.
struct StoryPaths {
  std::set<std::string> files;
  // Folders the story names as media: the page makes them, so its player says
  // what every player says of a folder, not that nothing is there.
  std::set<std::string> folders;
  // Small media files the page asks for as it starts, before the player names
  // them, so that the first page's picture and music wait for no round trip.
  std::vector<std::string> early;
  // The programs its MIDI files select, found as the players find them.
  audio::ProgramSet programs;
};

// Writes msg.txt and the file of each name into the site's story/. A file the
// players would not read is left out; a picture they refuse goes as its
// refusal (picture::RefusedStandIn). False, with the reasons on err, when any
// name leads out of the story folder or a write fails.
bool CopyStoryFiles(const std::filesystem::path& story, const std::vector<MediaName>& names,
                    SiteWriter& writer, StoryPaths& paths, std::ostream& err);

}  // namespace tsuzuri::webexport
