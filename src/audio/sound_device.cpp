// SPDX-License-Identifier: MIT
#include "audio/sound_device.h"

#include <algorithm>

namespace tsuzuri::audio {

// Plays one decoded sound, whole or in part, on a mixer channel of its own number. OpenMedia
// decodes into chunk_, and PlayMedia may lay part_ over a stretch of those same samples without
// copying them. The channel is therefore halted and part_ freed before chunk_ goes or another part
// is made.
SoundDevice::SoundDevice(int channel, MixerOutput output)
    : MediaDevice("WaveAudio", Channel::kSound), channel_(channel), output_(output) {}

SoundDevice::~SoundDevice() { CloseMedia(); }

// A frame is one point for every output channel: 16-bit stereo gives 4 bytes.
int SoundDevice::FrameBytes() const {
  return SDL_AUDIO_BITSIZE(output_.format) / 8 * output_.channels;
}

std::optional<std::string> SoundDevice::OpenMedia(std::vector<uint8_t> bytes, int32_t* length_ms) {
  // The chunk is decoded whole into the output format, so bytes may go.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk_) return std::string(Mix_GetError());
  int64_t frames = chunk_->alen / FrameBytes();
  *length_ms = static_cast<int32_t>(frames * 1000 / output_.rate);
  return std::nullopt;
}

void SoundDevice::FreePart() {
  if (!part_) return;
  Mix_FreeChunk(part_);  // halts the channel if it plays it; abuf stays chunk_'s
  part_ = nullptr;
}

void SoundDevice::CloseMedia() {
  if (!chunk_) return;
  Mix_HaltChannel(channel_);
  FreePart();
  Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
}

void SoundDevice::PlayMedia(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) {
  // Without a From, a paused sound carries on where it stopped; otherwise play starts afresh.
  if (!from_ms && Mix_Paused(channel_) && Mix_Playing(channel_)) {
    Mix_Resume(channel_);
    return;
  }
  Mix_HaltChannel(channel_);
  FreePart();
  int64_t frames = chunk_->alen / FrameBytes();
  auto to_frame = [&](int32_t ms) {
    return std::clamp<int64_t>(int64_t{ms} * output_.rate / 1000, 0, frames);
  };
  int64_t first = to_frame(from_ms.value_or(0));
  // Compared in milliseconds because the reported length is rounded down. At 44100 Hz, 44110
  // frames report 1000 ms; a To of 1000 taken as a frame would lose the last 10.
  bool to_end = !to_ms || int64_t{*to_ms} >= frames * 1000 / output_.rate;
  int64_t last = to_end ? frames : to_frame(*to_ms);
  Mix_Chunk* play = chunk_;
  if (first > 0 || last < frames) {
    // An empty or backwards range plays nothing, and the earlier sound is already halted.
    if (last <= first) return;
    part_ = Mix_QuickLoad_RAW(chunk_->abuf + first * FrameBytes(),
                              static_cast<Uint32>((last - first) * FrameBytes()));
    if (!part_) return;
    play = part_;
  }
  Mix_PlayChannel(channel_, play, 0);
}

void SoundDevice::StopMedia() { Mix_HaltChannel(channel_); }

void SoundDevice::PauseMedia() { Mix_Pause(channel_); }

void SoundDevice::ResumeMedia() { Mix_Resume(channel_); }

}  // namespace tsuzuri::audio
