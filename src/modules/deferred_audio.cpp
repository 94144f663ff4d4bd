// SPDX-License-Identifier: MIT
#include "modules/deferred_audio.h"

#include <cstdio>

#include "audio/audio_system.h"
#include "core/platform/silent_device.h"
#include "modules/audio_client.h"

namespace tsuzuri::modules {

namespace {

// Passes device calls to an audio system that opens on its own thread. Each Proxy setter wraps its
// argument in a closure for Do, which runs it once open_ is set, drops it while no file has been
// named, and otherwise queues it and may launch the opener. Open replays the queue under mutex_,
// so later calls cannot overtake it.
audio::AudioSystem* OpenModule(const std::string& soundfont, const std::string& program,
                               const std::atomic<bool>* give_up) {
  std::string why;
  audio::AudioSystem* system = OpenAudio(soundfont, &why, give_up);
  if (!system) {
    std::fprintf(stderr, "%s: no audio, playing silently (%s)\n", program.c_str(), why.c_str());
  }
  return system;
}

DeferredAudio::Opener ModuleOpener(bool enabled, std::string soundfont, std::string program,
                                   const std::atomic<bool>* give_up) {
  // A null opener makes the constructor set open_ at once, so no thread is ever started.
  if (!enabled) return nullptr;
  return [soundfont = std::move(soundfont), program = std::move(program), give_up] {
    return OpenModule(soundfont, program, give_up);
  };
}

}  // namespace

// closing_ is only read once the opener runs, long after it has been built.
DeferredAudio::DeferredAudio(bool enabled, std::string soundfont, std::string program)
    : DeferredAudio(ModuleOpener(enabled, std::move(soundfont), std::move(program), &closing_)) {}

DeferredAudio::DeferredAudio(Opener open)
    : open_system_(std::move(open)),
      silent_music_(std::make_unique<platform::SilentDevice>()),
      silent_sound_(std::make_unique<platform::SilentDevice>()) {
  // Without audio every call goes straight to a silent device.
  open_ = !open_system_;
}

DeferredAudio::~DeferredAudio() {
  // Destroying a joinable thread would end the program, and the opener still uses this object's
  // members.
  if (opener_.joinable()) opener_.join();
}

void DeferredAudio::StartOpening() {
  std::lock_guard lock(mutex_);
  may_open_ = true;
  LaunchLocked();
}

void DeferredAudio::LaunchLocked() {
  // The caller holds mutex_. Launching needs both a named file and permission to open; launched_
  // keeps it to one thread, as assigning over a running one would end the program.
  if (launched_ || open_ || !may_open_ || !wanted_) return;
  launched_ = true;
  opener_ = std::thread([this] { Open(); });
}

// The calls made meanwhile take effect here, in order, before any made later.
void DeferredAudio::Open() {
  // Opening is slow, so it runs without the lock and players can go on queuing.
  audio::AudioSystem* system = open_system_();
  if (system && on_soundfont_problem_) {
    const std::string problem = system->SoundFontProblem();
    if (!problem.empty()) on_soundfont_problem_(problem);
  }
  std::lock_guard lock(mutex_);
  system_ = system;
  // Volumes set during the opening are applied before the queued calls, so nothing starts at the
  // wrong level.
  if (system_ && (music_volume_ != 1.0f || sound_volume_ != 1.0f))
    system_->SetVolumes(music_volume_, sound_volume_);
  open_ = true;
  if (!closing_.load()) {
    for (auto& [music, call] : waiting_) call(Target(music));
  }
  waiting_.clear();
  opened_.notify_all();
}

void DeferredAudio::SetVolumes(float music, float sound) {
  std::lock_guard lock(mutex_);
  music_volume_ = music;
  sound_volume_ = sound;
  if (system_) system_->SetVolumes(music, sound);
}

void DeferredAudio::Close() {
  {
    std::lock_guard lock(mutex_);
    may_open_ = false;
    closing_ = true;
  }
  // Joined with mutex_ released, because Open needs it to finish; holding it here would deadlock.
  if (opener_.joinable()) opener_.join();
  std::lock_guard lock(mutex_);
  delete system_;
  system_ = nullptr;
  // With open_ set and system_ null, Target sends later calls to the silent devices. A second
  // Close finds nothing to join or delete.
  open_ = true;
  waiting_.clear();
}

void DeferredAudio::Do(bool music, Call call, bool names_file) {
  std::unique_lock lock(mutex_);
  if (open_) {
    call(Target(music));
    return;
  }
  // Until a file is named the devices have nothing open, and what reaches
  // them (the closes at the end, a stop) changes nothing: it need not wait.
  wanted_ = wanted_ || names_file;
  if (!wanted_) return;
  waiting_.emplace_back(music, std::move(call));
  if (waiting_.size() >= kOpenEarlyAt) may_open_ = true;
  LaunchLocked();
  // The 4096th queued call permits the opening even before the first page, and the 16384th blocks
  // here. Waiting releases the lock so Open can take it, and Open has dealt with this call too by
  // the time it returns.
  if (waiting_.size() >= kWaitAt && launched_) opened_.wait(lock, [this] { return open_; });
}

platform::Device& DeferredAudio::Target(bool music) {
  if (!system_) return music ? *silent_music_ : *silent_sound_;
  return music ? system_->Music() : system_->Sound();
}

void DeferredAudio::Proxy::SetFileName(const Text& path) {
  owner_.Do(
      music_, [path](platform::Device& d) { d.SetFileName(path); }, true);
}

void DeferredAudio::Proxy::SendCommand(const Text& word) {
  owner_.Do(music_, [word](platform::Device& d) { d.SendCommand(word); });
}

void DeferredAudio::Proxy::SetFrom(int16_t from) {
  owner_.Do(music_, [from](platform::Device& d) { d.SetFrom(from); });
}

void DeferredAudio::Proxy::SetTo(int32_t to) {
  // The placeholder is resolved when the call runs, after the queued calls that open the media.
  owner_.Do(music_,
            [to](platform::Device& d) { d.SetTo(to == kLengthOnceOpen ? d.MediaLength() : to); });
}

void DeferredAudio::Proxy::SetNotify(bool notify) {
  owner_.Do(music_, [notify](platform::Device& d) { d.SetNotify(notify); });
}

int32_t DeferredAudio::Proxy::MediaLength() {
  std::lock_guard lock(owner_.mutex_);
  return owner_.open_ ? owner_.Target(music_).MediaLength() : kLengthOnceOpen;
}

}  // namespace tsuzuri::modules
