#pragma once
// Real music and sound devices for the desktop and terminal players.

#include <memory>
#include <string>

#include "core/platform/host.h"

namespace tsuzuri::audio {

struct Options {
  bool enabled = true;    // --no-audio: silent devices
  std::string soundfont;  // --soundfont; empty: $TSUZURI_SOUNDFONT, then TimGM6mb
};

class AudioSystem {
 public:
  // Never fails: without an audio device the devices are silent (one warning).
  static std::unique_ptr<AudioSystem> Open(const Options& options);
  virtual ~AudioSystem() = default;
  virtual platform::Device& Music() = 0;  // MIDIPlay, "sequencer"
  virtual platform::Device& Sound() = 0;  // WavePlay, "WaveAudio"
};

}  // namespace tsuzuri::audio
