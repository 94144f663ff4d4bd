// SPDX-License-Identifier: MIT
#include "modules/audio_client.h"

#include "audio/audio_system.h"
#include "core/error.h"
#include "modules/module_interface.h"
#include "modules/module_path.h"

namespace tsuzuri::modules {

namespace {

// The module's entries, found once.
struct AudioEntries {
  TsuzuriAudioOpenFn open = nullptr;
  TsuzuriAudioCloseFn close = nullptr;
  TsuzuriAudioTextFn set_file_name = nullptr;
  TsuzuriAudioTextFn send_command = nullptr;
  // These three fields share one function type, as do set_file_name and send_command, so a symbol
  // bound to the wrong one in FindEntries would still compile.
  TsuzuriAudioNumberFn set_from = nullptr;
  TsuzuriAudioNumberFn set_to = nullptr;
  TsuzuriAudioNumberFn set_notify = nullptr;
  TsuzuriAudioLengthFn media_length = nullptr;
  TsuzuriAudioErrorFn error = nullptr;
  TsuzuriAudioSoundFontProblemFn sound_font_problem = nullptr;
  TsuzuriAudioSetVolumesFn set_volumes = nullptr;
};

template <typename Fn>
bool Find(const char* symbol, Fn& fn, std::string* why) {
  // Fn is deduced from the field passed in, so the cast always matches the field's declared type.
  fn = reinterpret_cast<Fn>(ModuleSymbol(kAudioModule, symbol, why));
  return fn != nullptr;
}

bool FindEntries(AudioEntries& e, std::string* why) {
  // The chain stops at the first symbol not found, leaving why with that reason and the later
  // fields null. The table may be used only when this returns true.
  return Find("TsuzuriAudioOpen", e.open, why) && Find("TsuzuriAudioClose", e.close, why) &&
         Find("TsuzuriAudioSetFileName", e.set_file_name, why) &&
         Find("TsuzuriAudioSendCommand", e.send_command, why) &&
         Find("TsuzuriAudioSetFrom", e.set_from, why) && Find("TsuzuriAudioSetTo", e.set_to, why) &&
         Find("TsuzuriAudioSetNotify", e.set_notify, why) &&
         Find("TsuzuriAudioMediaLength", e.media_length, why) &&
         Find("TsuzuriAudioError", e.error, why) &&
         Find("TsuzuriAudioSoundFontProblem", e.sound_font_problem, why) &&
         Find("TsuzuriAudioSetVolumes", e.set_volumes, why);
}

// Only the pointer type changes, so the result is good only while text lives; the length travels
// beside it in code units.
const uint16_t* Units(const Text& text) { return reinterpret_cast<const uint16_t*>(text.data()); }

// One of the module's devices; what the module reports as fatal ends the
// program here, on the program's side, with the module's box text.
class ModuleDevice : public platform::Device {
 public:
  ModuleDevice(const AudioEntries& e, TsuzuriAudio* audio, int device)
      : e_(e), audio_(audio), device_(device) {}
  void SetFileName(const Text& path) override {
    Check(e_.set_file_name(audio_, device_, Units(path), path.size()));
  }
  void SendCommand(const Text& word) override {
    Check(e_.send_command(audio_, device_, Units(word), word.size()));
  }
  void SetFrom(int16_t from) override { Check(e_.set_from(audio_, device_, from)); }
  void SetTo(int32_t to) override { Check(e_.set_to(audio_, device_, to)); }
  void SetNotify(bool notify) override { Check(e_.set_notify(audio_, device_, notify ? 1 : 0)); }
  int32_t MediaLength() override {
    int32_t length = 0;
    Check(e_.media_length(audio_, device_, &length));
    return length;
  }

 private:
  // Any status but TSUZURI_OK throws, TSUZURI_FAILED included. The module's text is valid only
  // until the handle's next call, so it is fetched and read right here, before anything else can
  // use the handle.
  void Check(int status) {
    if (status == TSUZURI_OK) return;
    size_t length = 0;
    const uint16_t* text = e_.error(audio_, &length);
    throw FatalError(Text(reinterpret_cast<const char16_t*>(text), length));
  }
  // Held by reference, so the table must outlive the device; OpenAudio passes its static one.
  const AudioEntries& e_;
  TsuzuriAudio* audio_;
  int device_;
};

// The module's system behind its handle, closed with it.
class ModuleAudio : public audio::AudioSystem {
 public:
  ModuleAudio(const AudioEntries& e, TsuzuriAudio* audio)
      : e_(e), audio_(audio), music_(e, audio, TSUZURI_MUSIC), sound_(e, audio, TSUZURI_SOUND) {}
  // The handle is closed here alone; both devices hold the same pointer without owning it. Copying
  // is deleted because a second copy would close it again.
  ~ModuleAudio() override { e_.close(audio_); }
  ModuleAudio(const ModuleAudio&) = delete;
  ModuleAudio& operator=(const ModuleAudio&) = delete;
  platform::Device& Music() override { return music_; }
  platform::Device& Sound() override { return sound_; }
  // Building the string copies the characters at once, since the module's pointer lasts only until
  // the next call.
  std::string SoundFontProblem() const override { return e_.sound_font_problem(audio_); }
  void SetVolumes(float music, float sound) override { e_.set_volumes(audio_, music, sound); }

 private:
  const AudioEntries& e_;
  TsuzuriAudio* audio_;
  ModuleDevice music_;
  ModuleDevice sound_;
};

int AskGiveUp(void* context) {
  // The context is the flag given to OpenAudio. Another thread may set it while the module is
  // opening, hence the atomic load.
  return static_cast<const std::atomic<bool>*>(context)->load() ? 1 : 0;
}

}  // namespace

audio::AudioSystem* OpenAudio(const std::string& soundfont, std::string* why,
                              const std::atomic<bool>* give_up) {
  static AudioEntries entries;
  static std::string missing;
  // The lookup runs once, even with several threads calling, and its outcome is kept: after a
  // failure each later call reports the same reason without trying again. The two statics above
  // must come first, as the initialiser fills them.
  static const bool found = FindEntries(entries, &missing);
  if (!found) {
    *why = missing;
    return nullptr;
  }
  // Without a flag the module gets no callback, so AskGiveUp never sees a null context. The
  // const_cast only fits the C signature; AskGiveUp restores const and just reads.
  TsuzuriAudio* audio = entries.open(soundfont.c_str(), give_up ? AskGiveUp : nullptr,
                                     const_cast<std::atomic<bool>*>(give_up));
  if (!audio) {
    *why = "the audio module could not open";
    return nullptr;
  }
  return new ModuleAudio(entries, audio);
}

std::string AudioAbout(const std::string& soundfont) {
  std::string why;
  using AboutFn = TsuzuriAudioAboutFn;
  // This needs no open handle, so the versions can be asked for without opening audio.
  auto about = reinterpret_cast<AboutFn>(ModuleSymbol(kAudioModule, "TsuzuriAudioAbout", &why));
  if (!about) return "no audio (" + why + ")";
  return about(soundfont.c_str());
}

}  // namespace tsuzuri::modules
