// SPDX-License-Identifier: MIT
#pragma once
// The programs a story's music selects, read from its MIDI files before any
// is played, so that the SoundFont can be cut down to them.

#include <functional>
#include <string>

#include "audio/midi_timing.h"

namespace tsuzuri::audio {

// The programs of every MIDI file (*.mid, *.midi, *.rmi in any letter case)
// in folder and the folders under it, as far as a story's media names reach.
// Files that cannot be played count for nothing; a folder too large to look
// through is looked at in part (a piece that selects more loads more then),
// and so is one whose look is given up (*give_up set: the player is quitting).
ProgramSet StoryPrograms(const std::string& folder, const std::function<bool()>& give_up = {});

}  // namespace tsuzuri::audio
