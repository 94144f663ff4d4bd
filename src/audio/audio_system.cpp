#include "audio/audio_system.h"

#include <cstdlib>

#include "audio/mixer_system.h"
#include "audio/silent_system.h"

namespace tsuzuri::audio {

std::string ChooseSoundFont(const Options& options) {
  if (!options.soundfont.empty()) return options.soundfont;
  const char* from_env = std::getenv(kSoundFontVariable);
  if (from_env && *from_env) return from_env;
  return kDefaultSoundFont;
}

std::unique_ptr<AudioSystem> AudioSystem::Open(const Options& options) {
  if (!options.enabled) return SilentAudio();
  return OpenMixer(options);
}

}  // namespace tsuzuri::audio
