// SPDX-License-Identifier: MIT
// The audio system as a module the players load at run time, so that SDL,
// its mixer and FluidSynth are neither loaded nor started by a program that
// plays silently, and load beside the first page for one that does not.
// Its entries are plain C (modules/module_interface.h): nothing thrown or
// allocated here is seen by the program.

#include <exception>
#include <memory>
#include <string>

#include "audio/audio_system.h"
#include "core/error.h"
#include "modules/module_interface.h"

#define TSUZURI_EXPORT extern "C" __attribute__((visibility("default")))

struct TsuzuriAudio {
  std::unique_ptr<tsuzuri::audio::AudioSystem> system;
  tsuzuri::Text error;
  std::string problem;
};

namespace {

using tsuzuri::platform::Device;

Device& DeviceOf(TsuzuriAudio* audio, int device) {
  return device == TSUZURI_SOUND ? audio->system->Sound() : audio->system->Music();
}

// Runs call on the device, turning what it throws into a status and the text.
template <typename Call>
int Guarded(TsuzuriAudio* audio, int device, Call call) {
  try {
    call(DeviceOf(audio, device));
    return TSUZURI_OK;
  } catch (const tsuzuri::FatalError& error) {
    audio->error = error.BoxText();
  } catch (const std::exception& error) {
    audio->error = tsuzuri::FromUtf8(error.what());
  }
  return TSUZURI_FATAL;
}

tsuzuri::Text TextOf(const uint16_t* text, size_t length) {
  return tsuzuri::Text(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace

TSUZURI_EXPORT int TsuzuriModuleInterface() { return TSUZURI_MODULE_INTERFACE; }

// give_up (may be null) is asked while the opening looks through the story.
TSUZURI_EXPORT TsuzuriAudio* TsuzuriAudioOpen(const char* soundfont, TsuzuriGiveUpFn give_up,
                                              void* context) {
  try {
    tsuzuri::audio::Options options;
    options.soundfont = soundfont ? soundfont : "";
    if (give_up) options.give_up = [give_up, context] { return give_up(context) != 0; };
    auto audio = std::make_unique<TsuzuriAudio>();
    audio->system = tsuzuri::audio::AudioSystem::Open(options);
    return audio->system ? audio.release() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

TSUZURI_EXPORT void TsuzuriAudioClose(TsuzuriAudio* audio) { delete audio; }

TSUZURI_EXPORT int TsuzuriAudioSetFileName(TsuzuriAudio* audio, int device, const uint16_t* text,
                                           size_t length) {
  return Guarded(audio, device, [&](Device& d) { d.SetFileName(TextOf(text, length)); });
}

TSUZURI_EXPORT int TsuzuriAudioSendCommand(TsuzuriAudio* audio, int device, const uint16_t* text,
                                           size_t length) {
  return Guarded(audio, device, [&](Device& d) { d.SendCommand(TextOf(text, length)); });
}

TSUZURI_EXPORT int TsuzuriAudioSetFrom(TsuzuriAudio* audio, int device, int32_t value) {
  return Guarded(audio, device, [&](Device& d) { d.SetFrom(static_cast<int16_t>(value)); });
}

TSUZURI_EXPORT int TsuzuriAudioSetTo(TsuzuriAudio* audio, int device, int32_t value) {
  return Guarded(audio, device, [&](Device& d) { d.SetTo(value); });
}

TSUZURI_EXPORT int TsuzuriAudioSetNotify(TsuzuriAudio* audio, int device, int32_t value) {
  return Guarded(audio, device, [&](Device& d) { d.SetNotify(value != 0); });
}

TSUZURI_EXPORT int TsuzuriAudioMediaLength(TsuzuriAudio* audio, int device, int32_t* length) {
  return Guarded(audio, device, [&](Device& d) { *length = d.MediaLength(); });
}

TSUZURI_EXPORT const uint16_t* TsuzuriAudioError(TsuzuriAudio* audio, size_t* length) {
  *length = audio->error.size();
  return reinterpret_cast<const uint16_t*>(audio->error.c_str());
}

TSUZURI_EXPORT const char* TsuzuriAudioSoundFontProblem(TsuzuriAudio* audio) {
  audio->problem = audio->system->SoundFontProblem();
  return audio->problem.c_str();
}

TSUZURI_EXPORT void TsuzuriAudioSetVolumes(TsuzuriAudio* audio, float music, float sound) {
  audio->system->SetVolumes(music, sound);
}

// The libraries' versions and the SoundFont that would be loaded, for --version.
TSUZURI_EXPORT const char* TsuzuriAudioAbout(const char* soundfont) {
  static std::string text;
  tsuzuri::audio::Options options;
  options.soundfont = soundfont ? soundfont : "";
  text = tsuzuri::audio::LibraryVersions() + "\n" + tsuzuri::audio::SoundFontLine(options);
  return text.c_str();
}
