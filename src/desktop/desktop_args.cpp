// SPDX-License-Identifier: MIT
#include "desktop/desktop_args.h"

#include "args/player_options.h"

namespace tsuzuri::desktop {

void AddDesktopOptions(CLI::App& app, DesktopArgs& args) {
  args::AddPlayerOptions(app, args.player);
  app.add_flag("--no-audio", args.no_audio, "Play no music and no sound");
  app.add_option("--scale", args.scale, "Draw every window N times the design size (1 to 4)")
      ->check(CLI::Range(1.0, 4.0))
      ->option_text("N")
      ->each([&args](const std::string&) { args.scale_given = true; });
  app.add_option("--soundfont", args.soundfont, "SoundFont for MIDI music")
      ->check(CLI::ExistingFile)
      ->option_text("FILE");
  app.add_option("--events", args.events,
                 "Write the run's events as JSON Lines to FILE (- for stdout)")
      ->type_name("FILE");
  app.add_option("--actions", args.actions,
                 "Play the reader's part from FILE (- for stdin), closing message boxes at once")
      ->type_name("FILE");
  args::AddRunawayOption(app, args.runaway_seconds);
  args::AddMaxOutputOption(app, args.max_output);
  app.add_flag("--no-continue", args.no_continue,
               "Start at the story's beginning without offering to go on from its autosave");
  app.add_flag("--live", args.live,
               "Play a story source (DIR is a *.src file) and follow its edits: each save "
               "restarts at the record being read, with the variables as they stand");
}

}  // namespace tsuzuri::desktop
