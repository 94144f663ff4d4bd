/*
 * Passes each device call on to the opened audio system or to a silent device. The call goes
 * through Proxy::Target to Ready, which joins the opening thread before it reads system_; that
 * join is what lets the two threads share the pointer without a lock. started_ and opener_ have no
 * lock either, so StartOpening and the device calls belong on one thread.
 */
#include "desktop/deferred_audio.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "audio/audio_system.h"
#include "core/platform/silent_device.h"
#include "desktop/audio_module_loader.h"

namespace tsuzuri::desktop {

namespace {

constexpr char kOpenSymbol[] = "TsuzuriOpenAudio";

}  // namespace

DeferredAudio::DeferredAudio(bool enabled, std::string soundfont)
    : enabled_(enabled),
      soundfont_(std::move(soundfont)),
      silent_music_(std::make_unique<platform::SilentDevice>()),
      silent_sound_(std::make_unique<platform::SilentDevice>()) {}

void DeferredAudio::StartOpening() {
  if (started_ || !enabled_) return;
  started_ = true;
  opener_ = std::thread([this] { Open(); });
}

DeferredAudio::~DeferredAudio() {
  // Destroying a std::thread that is still joinable ends the program, so wait for the opening.
  if (opener_.joinable()) opener_.join();
}

void DeferredAudio::Open() {
  std::string why;
  void* module = LoadAudioModule(&why);
  if (!module) {
    std::fprintf(stderr, "tsuzuri: no audio, playing silently (%s)\n", why.c_str());
    return;
  }
  using OpenFn = audio::AudioSystem* (*)(const char*);
  auto open = reinterpret_cast<OpenFn>(dlsym(module, kOpenSymbol));
  if (!open) {
    std::fprintf(stderr, "tsuzuri: no audio, playing silently (%s)\n", dlerror());
    return;
  }
  system_ = open(soundfont_.c_str());
}

audio::AudioSystem* DeferredAudio::Ready() {
  StartOpening();
  // Only the first call waits. After a failed opening system_ stays null, with no second try.
  if (opener_.joinable()) opener_.join();
  return system_;
}

}  // namespace tsuzuri::desktop

namespace tsuzuri::desktop {

platform::Device& DeferredAudio::Proxy::Target() {
  audio::AudioSystem* system = owner_.Ready();
  if (!system) return music_ ? *owner_.silent_music_ : *owner_.silent_sound_;
  return music_ ? system->Music() : system->Sound();
}

}  // namespace tsuzuri::desktop
