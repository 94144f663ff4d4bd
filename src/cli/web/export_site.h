// SPDX-License-Identifier: MIT
#pragma once
// tsuzuri-cli export-web: a story as a static web site that plays it in the
// browser, with nothing but the site's own files at run time:
//   index.html, the page's scripts and style, tsuzuri_web.{js,wasm}
//   site.json            the story's files and whether it uses music and sound
//   story/               msg.txt and the media it names, under their real names
//   font/                the Japanese font cut down to the characters shown, its licence
//   soundfont/           the SoundFont under its own name, and its licence, with
//                        the synthesizer, only when the story plays music
//   .tsuzuri-site.json   every file above, so a later export knows the site for its own
// The site is built beside SITE and swapped in whole; SITE must be new, empty
// or a site export-web wrote and nobody changed, and apart from the story's folder.

#include <ostream>
#include <string>

namespace tsuzuri::webexport {

// How the command names itself in its messages.
inline constexpr char kExportProgram[] = "tsuzuri-cli export-web";

struct ExportOptions {
  std::string story_dir;
  std::string site_dir;
  std::string page_dir;   // the built page: tsuzuri_web.js, .wasm, index.html, ...
  std::string soundfont;  // copied when the story plays music
  // The SoundFont's licence; empty: one found beside it, or its package's.
  std::string soundfont_licence;
  std::string font;  // the TrueType font to cut down
  std::string font_licence;
  bool force = false;  // export even when lint finds errors
};

// Exit status: 0 done, 1 refused (lint errors, a missing part, a media file
// outside the story's folder, a SITE it may not replace, a failed write) with
// the reason on err; SITE is then as it was. A SoundFont with no licence
// found is exported with a warning on err.
int ExportSite(const ExportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tsuzuri::webexport
