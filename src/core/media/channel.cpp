// SPDX-License-Identifier: MIT
#include "core/media/channel.h"

namespace tsuzuri::media {

namespace {

// Releases whatever the device held, then opens cg_path + name and plays it from 0 to its full
// length.
void StartPlay(platform::Device& device, const Text& last_name, TextView cg_path, TextView name) {
  // The test looks at the last name alone: a pause or resume counts as use.
  if (last_name != kUnusedChannel) {
    device.SendCommand(u"stop");
    device.SendCommand(u"close");
  }
  Text path(cg_path);
  path += name;
  device.SetFileName(path);
  device.SendCommand(u"open");
  device.SetFrom(0);
  // The length belongs to the opened file, so it is asked for only after "open".
  device.SetTo(device.MediaLength());
  device.SetNotify(true);
  device.SendCommand(u"play");
}

}  // namespace

void PlayChannel(platform::Device& device, Text& last_name, TextView cg_path, TextView name,
                 int16_t mode) {
  switch (mode) {
    case kModePlay:
      StartPlay(device, last_name, cg_path, name);
      break;
    case kModePause:
      device.SendCommand(u"pause");
      break;
    case kModeResume:
      device.SendCommand(u"resume");
      break;
    default:
      break;
  }
  // Stored after the switch because StartPlay must still see the previous name to decide on "stop"
  // and "close".
  last_name = Text(name);
}

void PlayMidi(platform::Host& host, Globals& globals, TextView name, int16_t mode) {
  PlayChannel(host.MidiPlay(), globals.CurMidi, globals.CGPath, name, mode);
  switch (mode) {
    case kModePlay:
      globals.music_file = globals.CGPath;
      globals.music_file += name;
      // The path is empty only when both CGPath and name are; such a play does not count as
      // playing music.
      globals.music_playing = !globals.music_file.empty();
      break;
    case kModePause:
      // music_file is kept, so a later resume can tell that there is something to play.
      globals.music_playing = false;
      break;
    case kModeResume:
      // A resume before any play finds music_file empty and leaves the flag false.
      globals.music_playing = !globals.music_file.empty();
      break;
    default:
      break;
  }
}

void PlayWave(platform::Host& host, Globals& globals, TextView name, int16_t mode) {
  PlayChannel(host.WavePlay(), globals.CurWave, globals.CGPath, name, mode);
}

}  // namespace tsuzuri::media
