// SPDX-License-Identifier: MIT
// tsuzuri-cli export-web: a story as a static web site (see cli/web/export_site.h).

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "audio/audio_system.h"
#include "cli/commands.h"
#include "cli/web/export_site.h"
#include "modules/data_path.h"

namespace tsuzuri::cli {

namespace {

// Registers the export-web subcommand, which gathers paths and flags into one ExportOptions and
// hands it to webexport::ExportSite, whose result becomes the exit status. The page and SoundFont
// paths are chosen in three steps: the command line wins, then an environment variable, then a
// built-in default. FromEnv covers the last two and treats a variable set to nothing like one that
// is not set.
std::string FromEnv(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

}  // namespace

void AddExportWebCommand(args::Command app, int& status) {
  // Shared with the callback, which runs after this function has returned; status is captured by
  // reference and must outlive the parsing.
  auto options = std::make_shared<webexport::ExportOptions>();
  args::Command cmd =
      app.AddSubcommand("export-web", "Export a story as a static web site that plays it");
  cmd.AddOption("DIR", options->story_dir, "Story folder holding msg.txt").Required().TypeName("");
  cmd.AddOption("-o,--output", options->site_dir, "Folder to write the site into")
      .Required()
      .TypeName("SITE");
  cmd.AddFlag("--force", options->force, "Export even when lint finds errors");
  // Installed, the page is <prefix>/share/tsuzuri/web; a build tree links its own there.
  options->page_dir = FromEnv("TSUZURI_WEB_PAGE", modules::DataPath("web"));
  cmd.AddOption("--page", options->page_dir,
                "The built page (default: $TSUZURI_WEB_PAGE, then the one installed with "
                "this program)")
      .TypeName("DIR");
  // The default is stored while the options are being registered, before parsing, so a --soundfont
  // on the command line overwrites it. With the variable set to a.sf2 and --soundfont b.sf2 given,
  // b.sf2 is used.
  options->soundfont = FromEnv(audio::kSoundFontVariable, audio::kDefaultSoundFont);
  cmd.AddOption("--soundfont", options->soundfont, "SoundFont for MIDI music").TypeName("PATH");
  cmd.AddOption("--soundfont-licence", options->soundfont_licence,
                "The SoundFont's licence, copied beside it (default: one found beside it, "
                "or its package's)")
      .TypeName("PATH");
  // Font and licence are separate options: naming another --font leaves this licence path in place
  // unless --font-licence is given too.
  options->font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  options->font_licence = "/usr/share/doc/fonts-ipafont-gothic/copyright";
  cmd.AddOption("--font", options->font, "TrueType font to cut down for the page").TypeName("PATH");
  cmd.AddOption("--font-licence", options->font_licence, "The font's licence, copied beside it")
      .TypeName("PATH");
  cmd.Callback(
      [options, &status] { status = webexport::ExportSite(*options, std::cout, std::cerr); });
}

}  // namespace tsuzuri::cli
