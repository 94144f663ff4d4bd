// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>

#include "audio/audio_system.h"
#include "audio/mixer_system.h"
#include "core/media/channel.h"
#include "disk_output.h"
#include "support/media_writers.h"
#include "support/story_folder.h"

namespace tsuzuri::audio {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::string_literals;
using testing::DiskOutput;
using testing::FramesIn;
using tsuzuri::testing::StoryFolder;

// Louder than this is sound; quieter than kQuiet is silence.
constexpr int kLoud = 300;
// Peaks from 8 to 300 count as neither, so a faint remainder fails a check for sound and a check
// for silence alike.
constexpr int kQuiet = 8;

// The tests open a real audio system and judge it by the output that disk_ records. A test notes
// the frame count as a mark, gives a command and then looks at the peak in a span after the mark,
// so times are measured in output frames and not by the clock.
class DiskAudio : public ::testing::Test {
 protected:
  DiskAudio() : disk_((folder_.Root() / "out.raw").string()) {}
  void SetUp() override { Open(Options{}); }
  // The system goes first, while the folder and the output it uses still exist.
  void TearDown() override { system_.reset(); }

  void Open(const Options& options) {
    // The old system is closed before the new one is opened. The assignment alone would open the
    // second while the first was still running.
    system_.reset();
    system_ = AudioSystem::Open(options);
    // Waits for the first frame, so that marks are taken from an output that is running. A failure
    // leaves only this function, but gtest skips the test body when it happens during SetUp.
    ASSERT_TRUE(disk_.WaitFor(1));
  }
  platform::Device& Music() { return system_->Music(); }
  platform::Device& Sound() { return system_->Sound(); }
  // Tells the channels apart by the device's address and returns a reference, so PlayChannel can
  // update the name remembered for that channel.
  Text& LastName(platform::Device& device) { return &device == &Music() ? cur_midi_ : cur_wave_; }

  // The player's channel command: mode 0 stops, closes, opens and plays.
  void Command(platform::Device& device, const Text& name, int16_t mode = media::kModePlay) {
    media::PlayChannel(device, LastName(device), u"", name, mode);
  }
  // Sound appears within ms of the frame mark.
  bool SoundsWithin(int64_t mark, int ms) { return disk_.Peak(mark, mark + FramesIn(ms)) > kLoud; }
  // Silence from ms_from to ms_to after the mark.
  bool SilentBetween(int64_t mark, int ms_from, int ms_to) {
    int peak = disk_.Peak(mark + FramesIn(ms_from), mark + FramesIn(ms_to));
    // A negative peak is no measurement and must not pass for silence. The check for sound needs
    // no such test, as a negative value is never above kLoud.
    return peak >= 0 && peak < kQuiet;
  }

  // The order of the members matters: disk_ takes its path from folder_, so folder_ has to be
  // constructed first.
  StoryFolder folder_;
  DiskOutput disk_;
  std::unique_ptr<AudioSystem> system_;
  Text cur_midi_ = media::kUnusedChannel;
  Text cur_wave_ = media::kUnusedChannel;
};

// One kind of media on one channel, with its length in ms.
struct Medium {
  const char* label;
  bool music;
  const char* name;
  // A function and not the bytes, so the file is made when a test asks for it and not while the
  // table is set up.
  testing::Bytes (*make)();
  int32_t length_ms;
};

// The same kind of wave file is played on both channels, since the music channel takes decoded
// files as well as MIDI.
const Medium kMedia[] = {
    {"Midi", true, "tune.mid", [] { return testing::OrganNote(3000); }, 3000},
    {"WavSound", false, "beep.wav", [] { return testing::ToneWav(3000); }, 3000},
    {"WavMusic", true, "song.wav", [] { return testing::ToneWav(3000); }, 3000},
};

// gtest finds this by its name and argument type; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const Medium& medium, std::ostream* out) { *out << medium.label; }

class DiskAudioMedia : public DiskAudio, public ::testing::WithParamInterface<Medium> {
 protected:
  platform::Device& Device() { return GetParam().music ? Music() : Sound(); }
};

TEST_P(DiskAudioMedia, PlaysAtOncePausesToSilenceAndResumes) {
  const Medium& medium = GetParam();
  folder_.Write(medium.name, medium.make());
  // The mark is taken before the command, so the time spent opening the file counts towards the
  // 200 ms.
  int64_t mark = disk_.Frames();
  Command(Device(), FromUtf8(medium.name));
  EXPECT_EQ(Device().MediaLength(), medium.length_ms);
  EXPECT_TRUE(SoundsWithin(mark, 200));

  mark = disk_.Frames();
  Device().SendCommand(u"PAUSE");
  // The first 200 ms are left out because sound mixed before the pause may still come through. The
  // 3000 ms piece is far from its end, so the silence can only be the pause.
  EXPECT_TRUE(SilentBetween(mark, 200, 600));

  mark = disk_.Frames();
  Device().SendCommand(u"Resume");
  EXPECT_TRUE(SoundsWithin(mark, 200));
}

TEST_P(DiskAudioMedia, PlaysOnceAndRestartsOnASecondPlayOfTheSameName) {
  const Medium& medium = GetParam();
  bool midi = std::string(medium.name).ends_with(".mid");
  // A short piece replaces the table's 3000 ms one, so that its end is reached soon.
  folder_.Write(medium.name, midi ? testing::OrganNote(300) : testing::ToneWav(300));
  Text name = FromUtf8(medium.name);
  int64_t mark = disk_.Frames();
  Command(Device(), name);
  EXPECT_TRUE(SoundsWithin(mark, 200));
  // Nothing loops: after the end (and the synthesizer's reverb tail) it is quiet.
  int quiet_from = midi ? 4000 : 600;
  // For a wave file the quiet span is 600 to 1100 ms, for MIDI 4000 to 4500 ms. A loop of the 300
  // ms piece would sound in either.
  EXPECT_TRUE(SilentBetween(mark, quiet_from, quiet_from + 500));
  EXPECT_EQ(Device().MediaLength(), 300);  // still open

  mark = disk_.Frames();
  // The channel still holds the file at its end, so the play has to go back to the start to be
  // heard.
  Command(Device(), name);
  EXPECT_TRUE(SoundsWithin(mark, 200));
}

// The label becomes the end of the test's name, as in
// PlaysAtOncePausesToSilenceAndResumes/WavSound, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Media, DiskAudioMedia, ::testing::ValuesIn(kMedia),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DiskAudio, MusicAndSoundPlayAtTheSameTime) {
  EXPECT_EQ(system_->SoundFontProblem(), "");
  folder_.Write("tune.mid", testing::OrganNote(4000));
  folder_.Write("beep.wav", testing::ToneWav(4000));
  int64_t mark = disk_.Frames();
  Command(Music(), u"tune.mid");
  Command(Sound(), u"beep.wav");
  // This cannot tell one channel from two. The steps below do: with the music paused the beep is
  // heard alone, with both paused there is silence, and with only the music resumed the tune is
  // heard alone.
  EXPECT_TRUE(SoundsWithin(mark, 200));

  // Each channel goes on without the other.
  mark = disk_.Frames();
  Command(Music(), u"tune.mid", media::kModePause);
  // Starts 200 ms after the pause, when what is left of the tune has had time to fade, so the peak
  // belongs to the beep.
  EXPECT_TRUE(disk_.Peak(mark + FramesIn(200), mark + FramesIn(400)) > kLoud);
  mark = disk_.Frames();
  Command(Sound(), u"beep.wav", media::kModePause);
  EXPECT_TRUE(SilentBetween(mark, 200, 400));
  mark = disk_.Frames();
  Command(Music(), u"tune.mid", media::kModeResume);
  EXPECT_TRUE(SoundsWithin(mark, 200));
}

// MIDI goes through the synthesizer's hook, other music through the mixer's
// decoders: the music channel hands over between them both ways.
TEST_F(DiskAudio, MusicSwitchesBetweenMidiAndDecodedMusic) {
  folder_.Write("tune.mid", testing::OrganNote(2000));
  folder_.Write("song.wav", testing::ToneWav(2000));
  // The order covers a change from decoded music to MIDI, one back, and a second one to MIDI after
  // the channel has already used both.
  for (const char16_t* name : {u"song.wav", u"tune.mid", u"song.wav", u"tune.mid"}) {
    int64_t mark = disk_.Frames();
    Command(Music(), name);
    EXPECT_TRUE(SoundsWithin(mark, 200)) << ToUtf8(name);
    EXPECT_EQ(Music().MediaLength(), 2000) << ToUtf8(name);
  }
}

// SDL's thread calls no mixer while nothing sounds: not before the first play,
// not after a sound ends, not while the music is paused.
TEST_F(DiskAudio, NothingMixesWhileNothingSounds) {
  // Returns how many mixer calls fall within the wait, as the difference of a running count, so
  // calls from earlier steps do not matter.
  auto mixes_over = [](int ms) {
    int64_t before = MixerCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return MixerCalls() - before;
  };
  EXPECT_EQ(mixes_over(5000), 0) << "idle with nothing played yet";

  folder_.Write("beep.wav", testing::ToneWav(1000));
  int64_t mark = disk_.Frames();
  Command(Sound(), u"beep.wav");
  EXPECT_TRUE(SoundsWithin(mark, 200));
  EXPECT_GT(mixes_over(100), 0) << "nothing mixed while a sound played";
  // Past the sound's end in the output itself, however late the audio thread runs.
  ASSERT_TRUE(disk_.WaitFor(mark + FramesIn(1300)));
  EXPECT_EQ(mixes_over(1000), 0) << "mixing went on after the sound ended";

  folder_.Write("tune.mid", testing::OrganNote(3000));
  Command(Music(), u"tune.mid");
  Command(Music(), u"tune.mid", media::kModePause);
  // The pause comes right after the play, with nearly all of the 3000 ms piece left, so only the
  // pause can stop the mixing, and enough remains for the resume to be heard.
  EXPECT_EQ(mixes_over(1000), 0) << "mixing went on while the music was paused";
  mark = disk_.Frames();
  Command(Music(), u"tune.mid", media::kModeResume);
  EXPECT_TRUE(SoundsWithin(mark, 200)) << "a resume did not wake the output";
}

TEST_F(DiskAudio, FollowsTheWindowsNameRulesOnlyForTheOpen) {
  folder_.Write("se/Beep.wav", testing::ToneWav(1000));
  int64_t mark = disk_.Frames();
  // The name differs from the file in letter case and in its separator; both have to be resolved
  // for the open to succeed.
  Command(Sound(), u"SE\\BEEP.WAV");
  EXPECT_TRUE(SoundsWithin(mark, 200));
  // The channel remembers the name as the story wrote it, not the spelling found on disk.
  EXPECT_EQ(cur_wave_, u"SE\\BEEP.WAV");
}

TEST_F(DiskAudio, HonoursFromAndToOnSound) {
  folder_.Write("beep.wav", testing::ToneWav(2000));
  // The device is called directly, because the range has to be set between the open and the play,
  // which Command runs as one step.
  Sound().SetFileName(u"beep.wav");
  Sound().SendCommand(u"open");
  int64_t mark = disk_.Frames();
  Sound().SetFrom(1000);
  Sound().SetTo(1300);
  Sound().SendCommand(u"play");
  EXPECT_TRUE(SoundsWithin(mark, 200));
  // From 1000 to 1300 is 300 ms of sound. If the start were ignored it would last 1300 ms, and if
  // the end were ignored 1000 ms; both would still sound in this span.
  EXPECT_TRUE(SilentBetween(mark, 600, 1000));
}

TEST_F(DiskAudio, CommandsWithNothingOpenDoNothing) {
  ::testing::internal::CaptureStderr();
  int64_t mark = disk_.Frames();
  // Both channels get the same words, so neither the synthesizer's side nor the mixer's may react
  // to a command without a file.
  for (platform::Device* device : {&Music(), &Sound()}) {
    for (const char16_t* word : {u"play", u"pause", u"resume", u"stop", u"close"}) {
      device->SendCommand(word);
    }
    EXPECT_EQ(device->MediaLength(), 0);
  }
  EXPECT_TRUE(SilentBetween(mark, 0, 300));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// A file that cannot be played: one warning naming it, the device left closed
// and everything else going on.
TEST_F(DiskAudio, FilesThatCannotBePlayedGiveOneWarning) {
  folder_.Write("empty.mid", "");
  folder_.Write("empty.wav", "");
  // A track that claims nine bytes and holds three.
  folder_.Write("bad.mid",
                "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xF4MTrk\x00\x00\x00\x03\x00\x90\x3C"s);
  // The s suffix keeps the zero bytes; as a plain literal the text would end at the first one.
  folder_.Write("cut.mid", "MThd\x00\x00"s);
  folder_.Write("bad.wav", "RIFF\x24\x00\x00\x00WAVEfmt garbage garbage"s);
  folder_.Write("noise.ogg", "this is not music at all, only some text");
  folder_.MakeFolder("folder.wav");
  // Opening a pipe that nobody writes to can block for good, so the kind of file has to be checked
  // before it is opened.
  folder_.MakeFifo("pipe.mid");
  folder_.MakeFifo("pipe.wav");
  folder_.Write("beep.wav", testing::ToneWav(1000));
  struct Case {
    bool music;
    const char* name;
    const char* reason;
  };
  // The last two names point at a beep.wav that exists: a separator at the end makes it a
  // different name, and it must not be trimmed away.
  const Case cases[] = {
      {true, "missing.mid", "no such file"},
      {false, "missing.wav", "no such file"},
      {true, "empty.mid", "empty"},
      {false, "empty.wav", "empty"},
      {true, "bad.mid", "damaged"},
      {true, "cut.mid", "MIDI"},
      {false, "bad.wav", ""},
      {true, "noise.ogg", ""},
      {false, "folder.wav", "folder"},
      {true, "pipe.mid", "not a regular file"},
      {false, "pipe.wav", "not a regular file"},
      {true, "../escape.mid", "outside"},
      {false, "beep.wav/", "no such file"},
      {false, "beep.wav\\", "no such file"},
  };
  for (const Case& c : cases) {
    platform::Device& device = c.music ? Music() : Sound();
    ::testing::internal::CaptureStderr();
    Command(device, FromUtf8(c.name));
    // A pause and a resume after the failed play must neither try the file again nor add a second
    // warning.
    Command(device, FromUtf8(c.name), media::kModePause);
    Command(device, FromUtf8(c.name), media::kModeResume);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr(std::string("\"") + c.name + "\"")) << c.name;
    EXPECT_THAT(err, HasSubstr(c.reason)) << c.name;
    // Each warning is one line, so one line break means one warning for all three commands.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(device.MediaLength(), 0) << c.name;
  }
  // The devices still work.
  int64_t mark = disk_.Frames();
  Command(Sound(), u"beep.wav");
  EXPECT_TRUE(SoundsWithin(mark, 200));
}

TEST_F(DiskAudio, ABadSoundFontDisablesMidiOnly) {
  folder_.Write("notes.sf2", "not a SoundFont");
  // The length is passed because the size field holds zero bytes, where a plain literal would end.
  folder_.Write("riff.sf2", std::string("RIFF\x10\0\0\0sfbkjunkjunkjunk", 20));
  folder_.MakeFifo("pipe.sf2");
  folder_.Write("tune.mid", testing::OrganNote(1000));
  folder_.Write("beep.wav", testing::ToneWav(1000));
  // The fonts go wrong in different ways: no file, plain text, a RIFF header with junk behind it,
  // a pipe and a folder.
  for (const char* soundfont : {"missing.sf2", "notes.sf2", "riff.sf2", "pipe.sf2", "."}) {
    ::testing::internal::CaptureStderr();
    // The capture starts before this line because both the opening and the play may write to the
    // error output.
    Open(Options{.enabled = true, .soundfont = soundfont});
    Command(Music(), u"tune.mid");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr(soundfont)) << soundfont;
    EXPECT_THAT(err, HasSubstr("\"tune.mid\"")) << soundfont;
    EXPECT_EQ(Music().MediaLength(), 0);
    // What the desktop player shows on its page, once.
    EXPECT_THAT(system_->SoundFontProblem(), HasSubstr(soundfont));
    EXPECT_THAT(err, Not(HasSubstr("** CRITICAL **"))) << soundfont;  // libinstpatch's own

    int64_t mark = disk_.Frames();
    Command(Sound(), u"beep.wav");
    EXPECT_TRUE(SoundsWithin(mark, 200)) << soundfont;
    // The next round opens a new system whose channels hold no file. Names kept from this round
    // would tell PlayChannel otherwise.
    cur_midi_ = cur_wave_ = media::kUnusedChannel;
  }
}

// Not built on the fixture, whose Open waits for output frames that would never come here.
TEST(NoAudioDevice, GoesOnSilentlyWithOneWarning) {
  StoryFolder folder;
  folder.Write("beep.wav", testing::ToneWav(100));
  // SDL takes its driver from this variable, and a name it does not know makes the opening of the
  // audio fail.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  std::unique_ptr<AudioSystem> system = AudioSystem::Open(Options{});
  Text last = media::kUnusedChannel;
  media::PlayChannel(system->Sound(), last, u"", u"beep.wav", media::kModePlay);
  media::PlayChannel(system->Music(), last, u"", u"beep.wav", media::kModePlay);
  EXPECT_EQ(system->Sound().MediaLength(), 0);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, HasSubstr("no audio device"));
  // The one warning covers the opening and both plays, so the silent devices add none of their
  // own.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// SDL would swallow Ctrl+C unless told not to install its handlers.
TEST(InterruptTest, CtrlCStillEndsTheProgram) {
  // In this style the child process runs the test program anew. A plain fork would copy only the
  // calling thread and lose the audio threads of earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in a child process that has to die of SIGINT. If the signal is swallowed, the
  // child sleeps and exits with 0, so the test fails instead of hanging.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::unique_ptr<AudioSystem> system = AudioSystem::Open(Options{});
        std::raise(SIGINT);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace tsuzuri::audio
