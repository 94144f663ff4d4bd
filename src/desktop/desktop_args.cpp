// SPDX-License-Identifier: MIT
#include "desktop/desktop_args.h"

#include "args/command.h"
#include "args/player_options.h"

namespace tsuzuri::desktop {

// Declares the desktop player's options on the command and binds each to a field of args, which
// parsing then fills in. The player, runaway and output limit options come from shared helpers;
// the others are declared here. args is held by reference, in the --scale callback too, so it must
// outlive the parsing.
void AddDesktopOptions(args::Command app, DesktopArgs& args) {
  args::AddPlayerOptions(app, args.player);
  app.AddFlag("--no-audio", args.no_audio, "Play no music and no sound");
  // The value alone cannot tell a given "--scale 1" from the default 1.0, so the callback records
  // that the option was there.
  app.AddOption("--scale", args.scale, "Draw every window N times the design size (1 to 4)")
      .Check(args::Range(1.0, 4.0))
      .OptionText("N")
      .Each([&args](const std::string&) { args.scale_given = true; });
  app.AddOption("--soundfont", args.soundfont, "SoundFont for MIDI music")
      .Check(args::ExistingFile())
      .OptionText("FILE");
  app.AddOption("--events", args.events,
                "Write the run's events as JSON Lines to FILE (- for stdout)")
      .TypeName("FILE");
  app.AddOption("--actions", args.actions,
                "Play the reader's part from FILE (- for stdin), closing message boxes at once")
      .TypeName("FILE");
  args::AddRunawayOption(app, args.runaway_seconds);
  args::AddMaxOutputOption(app, args.max_output);
  app.AddFlag("--no-continue", args.no_continue,
              "Start at the story's beginning without offering to go on from its autosave");
  app.AddFlag("--live", args.live,
              "Play a story source (DIR is a *.src file) and follow its edits: each save "
              "restarts at the record being read, with the variables as they stand");
}

}  // namespace tsuzuri::desktop
