// SPDX-License-Identifier: MIT
#pragma once
// The settings every subsystem reads, fixed once by shell::InitGlobals before
// any script text runs.

#include <string>

#include "core/text.h"

namespace tsuzuri {

struct Globals {
  Text CGPath;          // put before every picture, music and sound file name
  Text CurMidi;         // the name last given to the music channel
  Text CurWave;         // the name last given to the sound channel
  std::string MsgPath;  // the script record file, relative to the working folder
  // What the reader sees and hears, kept for snapshots: the path last loaded
  // into MainCG (after CGPath; empty: none), and the file the music channel
  // last opened (after CGPath) with whether it was last told to play.
  Text picture;
  Text music_file;
  bool music_playing = false;
};

}  // namespace tsuzuri
