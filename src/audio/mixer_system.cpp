// SPDX-License-Identifier: MIT
#include "audio/mixer_system.h"

#include <atomic>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "audio/alsa_quiet.h"
#include "audio/fluid_engine.h"
#include "audio/music_device.h"
#include "audio/silent_system.h"
#include "audio/sound_device.h"
#include "audio/warn.h"

namespace tsuzuri::audio {
namespace {

constexpr int kChunkFrames = 1024;
constexpr int kSoundChannel = 0;

std::atomic<int64_t> mixer_calls{0};

// SDL_mixer 2.6 keeps the id of the device it opened to itself; it is the one
// device this process plays on.
SDL_AudioDeviceID OpenedDevice() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
  }
  return 0;
}

// SDL's audio device, paused whenever nothing sounds, so that its thread calls
// no mixer, synth or hook while a page waits (it feeds the output silence
// itself). Settled after every device command, and after every mix, where a
// piece or a sound comes to its end.
class OutputGate {
 public:
  OutputGate(SDL_AudioDeviceID device, FluidEngine* engine) : device_(device), engine_(engine) {
    if (!device_) return;
    Mix_SetPostMix(&OutputGate::AfterMix, this);
    Settle();
  }
  ~OutputGate() {
    if (device_) Mix_SetPostMix(nullptr, nullptr);
  }
  OutputGate(const OutputGate&) = delete;
  OutputGate& operator=(const OutputGate&) = delete;

  void Settle() {
    if (!device_) return;
    // Under the audio lock, so a mix cannot settle it the other way meanwhile.
    SDL_LockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, Quiet() ? 1 : 0);
    SDL_UnlockAudioDevice(device_);
  }

 private:
  // Only the mixer's and the synth's own state: the audio thread reads no device.
  bool Quiet() const {
    bool music = (engine_ && engine_->Sounding()) || (Mix_PlayingMusic() && !Mix_PausedMusic());
    bool sound = Mix_Playing(kSoundChannel) && !Mix_Paused(kSoundChannel);
    return !music && !sound;
  }
  static void SDLCALL AfterMix(void* self, Uint8*, int) {
    mixer_calls.fetch_add(1, std::memory_order_relaxed);
    static_cast<OutputGate*>(self)->Settle();
  }

  SDL_AudioDeviceID device_;
  FluidEngine* engine_;
};

// A device whose commands settle the gate: a play or resume wakes the output.
class GatedDevice : public platform::Device {
 public:
  GatedDevice(platform::Device& device, OutputGate& gate) : device_(device), gate_(gate) {}
  void SetFileName(const Text& path) override { device_.SetFileName(path); }
  void SendCommand(const Text& word) override {
    device_.SendCommand(word);
    gate_.Settle();
  }
  void SetFrom(int16_t from) override { device_.SetFrom(from); }
  void SetTo(int32_t to) override { device_.SetTo(to); }
  void SetNotify(bool notify) override { device_.SetNotify(notify); }
  int32_t MediaLength() override { return device_.MediaLength(); }

 private:
  platform::Device& device_;
  OutputGate& gate_;
};

// SDL's audio and the mixer, open for as long as this lives.
class MixerSession {
 public:
  MixerSession() = default;
  ~MixerSession() {
    if (mixer_open_) Mix_CloseAudio();
    if (sdl_open_) {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  MixerSession(const MixerSession&) = delete;
  MixerSession& operator=(const MixerSession&) = delete;

  // The reason when there is no audio output.
  std::optional<std::string> Start(const std::string& soundfont) {
    // SDL would otherwise swallow Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::string why = SDL_GetError();
      SDL_Quit();  // frees what SDL kept of the failed start (its hints, the driver's name)
      return why;
    }
    sdl_open_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // Only for a MIDI file the mixer's own decoders might meet; ours go to FluidSynth.
    Mix_SetSoundFonts(soundfont.c_str());
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
      return std::string(Mix_GetError());
    }
    mixer_open_ = true;
    device_ = OpenedDevice();
    Mix_AllocateChannels(2);
    Mix_ReserveChannels(1);
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&output_.rate, &format, &output_.channels);
    output_.format = format;
    return std::nullopt;
  }
  MixerOutput Output() const { return output_; }
  SDL_AudioDeviceID Device() const { return device_; }

 private:
  bool sdl_open_ = false;
  bool mixer_open_ = false;
  SDL_AudioDeviceID device_ = 0;
  MixerOutput output_;
};

class MixerSystem : public AudioSystem {
 public:
  MixerSystem(std::unique_ptr<MixerSession> session, std::unique_ptr<FluidEngine> engine,
              std::string midi_problem, std::string soundfont_problem)
      : session_(std::move(session)),
        engine_(std::move(engine)),
        soundfont_problem_(std::move(soundfont_problem)),
        music_(engine_.get(), std::move(midi_problem)),
        sound_(kSoundChannel, session_->Output()),
        gate_(session_->Device(), engine_.get()) {}
  platform::Device& Music() override { return gated_music_; }
  platform::Device& Sound() override { return gated_sound_; }
  std::string SoundFontProblem() const override { return soundfont_problem_; }
  // The hooked synth bypasses the mixer's music volume, so it gets its own.
  // WAV sound plays on the mixer's channels; MIDI music on the synth (and
  // the mixer's music stream, should one play).
  void SetVolumes(float music, float sound) override {
    auto mixer = [](float level) { return static_cast<int>(level * MIX_MAX_VOLUME + 0.5f); };
    Mix_Volume(-1, mixer(sound));
    Mix_VolumeMusic(mixer(music));
    if (engine_) engine_->SetVolume(music);
  }

 private:
  // Declared in the order they are built; torn down in reverse.
  std::unique_ptr<MixerSession> session_;
  std::unique_ptr<FluidEngine> engine_;
  std::string soundfont_problem_;
  MusicDevice music_;
  SoundDevice sound_;
  OutputGate gate_;
  GatedDevice gated_music_{music_, gate_};
  GatedDevice gated_sound_{sound_, gate_};
};

}  // namespace

int64_t MixerCalls() { return mixer_calls.load(std::memory_order_relaxed); }

std::unique_ptr<AudioSystem> OpenMixer(const Options& options) {
  std::string soundfont = ChooseSoundFont(options);
  auto session = std::make_unique<MixerSession>();
  if (auto why = session->Start(soundfont)) {
    Warn("audio", "no audio device, playing silently: " + *why + AlsaSummary());
    return SilentAudio();
  }
  std::string midi_problem;
  std::unique_ptr<FluidEngine> engine =
      FluidEngine::Create(soundfont, session->Output(), &midi_problem, options.give_up);
  std::string soundfont_problem;
  if (!engine) {
    Warn("sequencer", "MIDI disabled: " + midi_problem);
    soundfont_problem = midi_problem;
    midi_problem = "no SoundFont (" + midi_problem + ")";
  }
  return std::make_unique<MixerSystem>(std::move(session), std::move(engine),
                                       std::move(midi_problem), std::move(soundfont_problem));
}

}  // namespace tsuzuri::audio
