// SPDX-License-Identifier: MIT
#pragma once
// The command line of the desktop player.

#include <cstdint>
#include <string>

#include "script/action_dispatcher.h"
#include "script/player_args.h"

namespace tsuzuri::args {
class Command;
}

namespace tsuzuri::desktop {

struct DesktopArgs {
  script::PlayerArgs player;  // --start, --set, DIR
  bool no_audio = false;
  double scale = 1.0;        // the zoom, 1 to 4
  bool scale_given = false;  // --scale was given: the zoom is not chosen from the screen
  std::string soundfont;
  std::string events;   // empty: none; "-": standard output
  std::string actions;  // empty: none; "-": standard input
  double runaway_seconds = script::kDefaultRunawaySeconds;
  uint64_t max_output = script::kDefaultMaxOutputBytes;  // with --actions
  bool live = false;         // DIR is a story source, followed as it is saved
  bool no_continue = false;  // never offer to go on from the story's autosave
};

void AddDesktopOptions(args::Command app, DesktopArgs& args);

}  // namespace tsuzuri::desktop
