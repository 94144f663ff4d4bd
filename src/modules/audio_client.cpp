// SPDX-License-Identifier: MIT
#include "modules/audio_client.h"

#include "modules/module_path.h"

namespace tsuzuri::modules {

audio::AudioSystem* OpenAudio(const std::string& soundfont, std::string* why,
                              const std::atomic<bool>* give_up) {
  using OpenFn = audio::AudioSystem* (*)(const char*, const std::atomic<bool>*);
  auto open = reinterpret_cast<OpenFn>(ModuleSymbol(kAudioModule, "TsuzuriOpenAudio", why));
  return open ? open(soundfont.c_str(), give_up) : nullptr;
}

std::string AudioAbout(const std::string& soundfont) {
  std::string why;
  using AboutFn = const char* (*)(const char*);
  auto about = reinterpret_cast<AboutFn>(ModuleSymbol(kAudioModule, "TsuzuriAudioAbout", &why));
  if (!about) return "no audio (" + why + ")";
  return about(soundfont.c_str());
}

}  // namespace tsuzuri::modules
