#include "audio/mixer_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "audio/fluid_engine.h"
#include "audio/music_device.h"
#include "audio/silent_system.h"
#include "audio/sound_device.h"
#include "audio/warn.h"

namespace tsuzuri::audio {
namespace {

constexpr int kChunkFrames = 1024;
constexpr int kSoundChannel = 0;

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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
    sdl_open_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    // Only for a MIDI file the mixer's own decoders might meet; ours go to FluidSynth.
    Mix_SetSoundFonts(soundfont.c_str());
    if (Mix_OpenAudio(kOutputRate, AUDIO_S16SYS, kOutputChannels, kChunkFrames) != 0) {
      return std::string(Mix_GetError());
    }
    mixer_open_ = true;
    Mix_AllocateChannels(2);
    Mix_ReserveChannels(1);
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&output_.rate, &format, &output_.channels);
    output_.format = format;
    return std::nullopt;
  }
  MixerOutput Output() const { return output_; }

 private:
  bool sdl_open_ = false;
  bool mixer_open_ = false;
  MixerOutput output_;
};

class MixerSystem : public AudioSystem {
 public:
  MixerSystem(std::unique_ptr<MixerSession> session, std::unique_ptr<FluidEngine> engine,
              std::string midi_problem)
      : session_(std::move(session)),
        engine_(std::move(engine)),
        music_(engine_.get(), std::move(midi_problem)),
        sound_(kSoundChannel, session_->Output()) {}
  platform::Device& Music() override { return music_; }
  platform::Device& Sound() override { return sound_; }

 private:
  // Declared in the order they are built; torn down in reverse.
  std::unique_ptr<MixerSession> session_;
  std::unique_ptr<FluidEngine> engine_;
  MusicDevice music_;
  SoundDevice sound_;
};

}  // namespace

std::unique_ptr<AudioSystem> OpenMixer(const Options& options) {
  std::string soundfont = ChooseSoundFont(options);
  auto session = std::make_unique<MixerSession>();
  if (auto why = session->Start(soundfont)) {
    Warn("audio", "no audio device, playing silently: " + *why);
    return SilentAudio();
  }
  std::string midi_problem;
  std::unique_ptr<FluidEngine> engine =
      FluidEngine::Create(soundfont, session->Output(), &midi_problem);
  if (!engine) {
    Warn("sequencer", "MIDI disabled: " + midi_problem);
    midi_problem = "no SoundFont (" + midi_problem + ")";
  }
  return std::make_unique<MixerSystem>(std::move(session), std::move(engine),
                                       std::move(midi_problem));
}

}  // namespace tsuzuri::audio
