// The audio system as a module the desktop player loads at run time, so that
// SDL, its mixer and FluidSynth are neither loaded nor started by a player
// that plays silently, and load beside the first page for one that does not.

#include "audio/audio_system.h"

extern "C" __attribute__((visibility("default"))) tsuzuri::audio::AudioSystem* TsuzuriOpenAudio(
    const char* soundfont) {
  tsuzuri::audio::Options options;
  options.soundfont = soundfont ? soundfont : "";
  return tsuzuri::audio::AudioSystem::Open(options).release();
}
