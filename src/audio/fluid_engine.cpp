// SPDX-License-Identifier: MIT
#include "audio/fluid_engine.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "audio/story_programs.h"
#include "core/os/read_file.h"

namespace tsuzuri::audio {

namespace {

// Plays one MIDI piece at a time through a single FluidSynth synthesizer hooked into SDL_mixer.
// Create loads the SoundFont, Attach installs the hook, Load hands over a piece and Play gives it
// a new player. The control calls change state_ and paused_ under mutex_; the audio thread takes
// the same lock in Mix, renders a block and moves the state on from playing through ending to
// ended. Nothing is rendered while paused or in the other states, so the mixer's silence stands.
constexpr double kGain = 0.6;
constexpr int kTailSeconds = 3;
// Initial size of the render buffers, which keeps the audio thread from allocating unless a block
// is larger.
constexpr int kReserveFrames = 8192;
// The period's MIDI mappers had 32-48 voices: these stories never need more than 64.
constexpr int kPolyphony = 64;

// The SoundFont must be a regular file: FluidSynth would block reading a FIFO.
std::optional<std::string> SoundFontProblem(const std::string& path) {
  os::CheckedFile font = os::OpenRegularFile(path, os::Head(0));
  if (font.fault == os::ReadFault::kNone) return std::nullopt;
  return os::ReadFaultText(font.fault, font.error_number);
}

// Clamping first keeps loud peaks from overflowing: 1.5 gives 32767, -1.5 gives -32767, and 0.5 is
// cut to 16383.
int16_t ToS16(float sample) {
  float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(scaled);
}

}  // namespace

fluid_settings_t* NewSynthSettings(int rate) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", kGain);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
  // A preset's samples load when a channel selects it: memory grows with the
  // instruments a story plays, and loading the SoundFont runs no OpenMP
  // region, whose worker threads would spin through the opening.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  // The player's clock follows rendered samples, so a piece stands still whenever the hook skips
  // rendering.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  return settings;
}

std::unique_ptr<FluidEngine> FluidEngine::Create(const std::string& soundfont, MixerOutput output,
                                                 std::string* why,
                                                 const std::function<bool()>& give_up) {
  if (auto problem = SoundFontProblem(soundfont)) {
    *why = "SoundFont \"" + soundfont + "\": " + *problem;
    return nullptr;
  }
  // Comes before the synth is made, so that the errors of a failed load are kept for *why.
  QuietFluidLog();
  std::unique_ptr<FluidEngine> engine(new FluidEngine());
  engine->output_ = output;
  engine->settings_ = NewSynthSettings(output.rate);
  engine->synth_ = new_fluid_synth(engine->settings_);
  if (engine->synth_) {
    engine->font_ = std::make_unique<FluidFont>(engine->synth_, engine->settings_);
  }
  // font_ is also empty when the synth could not be made. Returning then destroys the engine,
  // whose destructor copes with the missing parts.
  if (!engine->font_ || !engine->font_->Load(soundfont, StoryPrograms(".", give_up))) {
    *why = "SoundFont \"" + soundfont +
           "\": " + (LastFluidError().empty() ? "cannot be loaded" : LastFluidError());
    return nullptr;
  }
  engine->left_.resize(kReserveFrames);
  engine->right_.resize(kReserveFrames);
  return engine;
}

// The order matters: the hook goes first so that Mix cannot run on dying objects, then the player
// before its synth. The font outlives the synth because the synth reads samples through the cuts
// it registered, and the settings go last.
FluidEngine::~FluidEngine() {
  Detach();
  DeletePlayerLocked();
  if (synth_) delete_fluid_synth(synth_);
  font_.reset();
  if (settings_) delete_fluid_settings(settings_);
}

void FluidEngine::Attach() {
  if (attached_) return;
  Mix_HookMusic(&FluidEngine::Mix, this);
  attached_ = true;
}

// Must not be called with mutex_ held: Mix waits for that mutex while the audio lock is taken, so
// the two threads could block each other.
void FluidEngine::Detach() {
  if (!attached_) return;
  // Mix_HookMusic takes the audio lock: once it returns, Mix is not running.
  Mix_HookMusic(nullptr, nullptr);
  attached_ = false;
}

// Relative to kGain, so a level of 0.5 sets a gain of 0.3.
void FluidEngine::SetVolume(float level) {
  std::lock_guard lock(mutex_);
  fluid_synth_set_gain(synth_, static_cast<float>(kGain) * level);
}

void FluidEngine::Load(std::vector<uint8_t> smf, MidiTiming timing) {
  std::lock_guard lock(mutex_);
  DeletePlayerLocked();
  // Done once the old player is gone, since this may swap the SoundFont, and before timing is
  // moved from.
  font_->Cover(timing.Programs());
  smf_ = std::move(smf);
  timing_ = std::move(timing);
  state_ = State::kReady;
  paused_ = false;
}

void FluidEngine::Unload() {
  std::lock_guard lock(mutex_);
  DeletePlayerLocked();
  smf_.clear();
  state_ = State::kEmpty;
  paused_ = false;
}

void FluidEngine::Play(std::optional<int32_t> from_ms, std::optional<int32_t> to_ms) {
  std::lock_guard lock(mutex_);
  if (state_ == State::kEmpty) return;
  // Continuing leaves the player's position and frames_left_ as they were.
  if (!from_ms && paused_) {
    paused_ = false;
    return;
  }
  DeletePlayerLocked();
  // A fresh start: no controller, program or reverb left over from before.
  fluid_synth_system_reset(synth_);
  player_ = new_fluid_player(synth_);
  fluid_player_add_mem(player_, smf_.data(), smf_.size());
  fluid_player_play(player_);
  // A negative start counts as the beginning.
  int32_t from = std::max<int32_t>(from_ms.value_or(0), 0);
  if (from > 0) fluid_player_seek(player_, static_cast<int>(timing_.TickAt(from)));
  frames_left_.reset();
  // From 2000 to 5000 ms at 44100 Hz leaves 132300 frames. An end before the start gives 0, which
  // ends the piece after its first block.
  if (to_ms) frames_left_ = std::max<int64_t>(*to_ms - from, 0) * output_.rate / 1000;
  state_ = State::kPlaying;
  paused_ = false;
}

void FluidEngine::Pause() {
  std::lock_guard lock(mutex_);
  // A pause during the ending freezes the dying notes too, and Resume lets them finish.
  if (state_ == State::kPlaying || state_ == State::kEnding) paused_ = true;
}

void FluidEngine::Resume() {
  std::lock_guard lock(mutex_);
  paused_ = false;
}

void FluidEngine::Stop() {
  std::lock_guard lock(mutex_);
  if (state_ == State::kEmpty || state_ == State::kReady) return;
  if (player_) fluid_player_stop(player_);
  // Channel -1 means all channels; the sounds are cut at once, with no release.
  fluid_synth_all_sounds_off(synth_, -1);
  state_ = State::kStopped;
  paused_ = false;
}

bool FluidEngine::Sounding() {
  std::lock_guard lock(mutex_);
  return (state_ == State::kPlaying || state_ == State::kEnding) && !paused_;
}

void SDLCALL FluidEngine::Mix(void* self, Uint8* stream, int len) {
  auto* engine = static_cast<FluidEngine*>(self);
  std::lock_guard lock(engine->mutex_);
  engine->RenderLocked(stream, len);
}

// The mixer hands the hook a buffer already filled with silence.
void FluidEngine::RenderLocked(Uint8* stream, int len) {
  bool sounding = state_ == State::kPlaying || state_ == State::kEnding;
  if (!sounding || paused_) return;
  // 16-bit stereo takes 4 bytes a frame, so 4096 bytes are 1024 frames.
  int frame_bytes = SDL_AUDIO_BITSIZE(output_.format) / 8 * output_.channels;
  int frames = len / frame_bytes;
  // The buffers only ever grow, and both keep the same size.
  if (static_cast<size_t>(frames) > left_.size()) {
    left_.resize(frames);
    right_.resize(frames);
  }
  fluid_synth_write_float(synth_, frames, left_.data(), 0, 1, right_.data(), 0, 1);
  WriteLocked(stream, frames);
  AdvanceLocked(frames);
}

void FluidEngine::WriteLocked(Uint8* stream, int frames) const {
  int channels = output_.channels;
  for (int i = 0; i < frames; ++i) {
    // Mono output gets the average of both sides, which cannot exceed the louder one.
    float left = channels == 1 ? (left_[i] + right_[i]) / 2 : left_[i];
    if (output_.format == AUDIO_F32SYS) {
      auto* out = reinterpret_cast<float*>(stream) + i * channels;
      out[0] = left;
      if (channels > 1) out[1] = right_[i];
    } else {
      auto* out = reinterpret_cast<int16_t*>(stream) + i * channels;
      out[0] = ToS16(left);
      if (channels > 1) out[1] = ToS16(right_[i]);
    }
  }
}

// Ends the piece at To or when its player is done; then lets the notes and
// the reverb die away before going quiet for good.
void FluidEngine::AdvanceLocked(int frames) {
  if (state_ == State::kPlaying) {
    // Counted in whole blocks, so the end may fall up to one block late. Without a value the
    // player's own end decides.
    if (frames_left_) *frames_left_ -= frames;
    bool at_to = frames_left_ && *frames_left_ <= 0;
    if (at_to) {
      fluid_player_stop(player_);
      // Unlike all_sounds_off, this releases the notes, so they fade during kEnding.
      fluid_synth_all_notes_off(synth_, -1);
    }
    if (at_to || fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
      state_ = State::kEnding;
      tail_frames_ = int64_t{kTailSeconds} * output_.rate;
    }
    return;
  }
  // The tail is counted only once no voice is active: at 44100 Hz, 132300 further frames for the
  // reverb.
  if (fluid_synth_get_active_voice_count(synth_) > 0) return;
  tail_frames_ -= frames;
  if (tail_frames_ <= 0) state_ = State::kEnded;
}

// Callers hold mutex_, except the destructor, which has already detached the hook.
void FluidEngine::DeletePlayerLocked() {
  if (!player_) return;
  fluid_player_stop(player_);
  delete_fluid_player(player_);
  player_ = nullptr;
  // The synth outlives the player, so notes still held would otherwise ring on with nothing left
  // to end them.
  if (synth_) fluid_synth_all_sounds_off(synth_, -1);
}

}  // namespace tsuzuri::audio
