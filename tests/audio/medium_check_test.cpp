// SPDX-License-Identifier: MIT
// The checks before a music or sound file is opened: sounds judged by the
// memory their decoded samples would take, MIDI files by their size; the box
// for a refused file, and the devices that give it before anything is read.

#include "audio/medium_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/medium_gate.h"
#include "audio/wav_header.h"
#include "core/error.h"
#include "modules/deferred_audio.h"
#include "support/case_name.h"
#include "support/fake_device.h"
#include "support/held_audio.h"
#include "support/media_writers.h"
#include "support/story_folder.h"

namespace tsuzuri::audio {
namespace {

using testing::Bytes;
using testing::ClaimedWav;
using ::testing::HasSubstr;
using testing::WavClaim;

constexpr uint64_t kMiB = uint64_t{1} << 20;

struct SoundCase {
  const char* why;
  WavClaim claim;
  uint64_t more_bytes;      // the file goes on this far past what is built
  const char* refused_for;  // part of the reason, or nullptr: may be opened
};

// A header says the rate and the sample size; the data chunk, bounded by the
// file, says how many samples: together, what decoding takes.
const SoundCase kSoundCases[] = {
    {"a 1 Hz mono 8-bit sound of 2 KB",
     {.rate = 1, .data_claim = 2048, .data_held = 2048},
     0,
     "1 Hz"},
    {"just below the lowest rate", {.rate = 3999, .data_claim = 16, .data_held = 16}, 0, "3999 Hz"},
    {"the lowest rate", {.rate = 4000, .data_claim = 16, .data_held = 16}, 0, nullptr},
    {"the highest rate",
     {.rate = 192000, .bits = 16, .data_claim = 16, .data_held = 16},
     0,
     nullptr},
    {"just above the highest rate",
     {.rate = 192001, .data_claim = 16, .data_held = 16},
     0,
     "192001 Hz"},
    {"a CD-quality sound of 60 MiB",
     {.channels = 2, .rate = 44100, .bits = 16, .data_claim = 60 << 20},
     60 * kMiB,
     nullptr},
    {"a CD-quality sound of 65 MiB",
     {.channels = 2, .rate = 44100, .bits = 16, .data_claim = 65 << 20},
     65 * kMiB,
     "65 MiB"},
    {"4000 Hz mono 8-bit that grows past the limit eleven times over",
     {.rate = 4000, .data_claim = 1600000},
     1600000,
     "68 MiB"},
    {"4000 Hz mono 8-bit that stays under the limit",
     {.rate = 4000, .data_claim = 1400000},
     1400000,
     nullptr},
    {"4-bit ADPCM counted by its samples, not its bytes",
     {.format = 0x11, .rate = 4000, .bits = 4, .data_claim = 800000},
     800000,
     "68 MiB"},
    {"a data chunk claiming more than the file holds",
     {.rate = 8000, .data_claim = 0xFFFFFFFF, .data_held = 2048},
     0,
     nullptr},
    {"a long chunk before the fmt chunk still read",
     {.rate = 1, .data_claim = 64, .data_held = 64, .extra_first = testing::Chunk("LIST", 30000)},
     0,
     "1 Hz"},
    {"a header pushed past the first 64 KiB by a chunk before it",
     {.rate = 8000,
      .data_claim = 64,
      .data_held = 64,
      .extra_first = testing::Chunk("LIST", 70000)},
     0,
     "64 KiB"},
    {"no channels and no sample size at 1 Hz", {.channels = 0, .rate = 1, .bits = 0}, 0, "1 Hz"},
};

class SoundCheck : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundCheck, RefusesWhatWouldDecodeTooLarge) {
  const SoundCase& c = GetParam();
  Bytes file = ClaimedWav(c.claim);
  std::span<const uint8_t> head(file.data(), std::min(file.size(), kCheckedHeadBytes));
  std::optional<Text> reason = RefusalReason(Channel::kSound, head, file.size() + c.more_bytes);
  if (!c.refused_for) {
    EXPECT_FALSE(reason) << ToUtf8(*reason);
    return;
  }
  ASSERT_TRUE(reason) << "opened";
  EXPECT_THAT(ToUtf8(*reason), HasSubstr(c.refused_for));
}

INSTANTIATE_TEST_SUITE_P(Wav, SoundCheck, ::testing::ValuesIn(kSoundCases),
                         tsuzuri::testing::CaseNameFromWhy());

struct OtherCase {
  const char* why;
  Channel channel;
  Bytes head;
  uint64_t size;
  bool refused;
};

Bytes Tagged(const char* tag) {
  Bytes bytes;
  testing::PutTag(bytes, tag);
  bytes.resize(64, 0);
  return bytes;
}

Bytes RmidHead() {
  Bytes bytes;
  testing::PutTag(bytes, "RIFF");
  testing::PutLe32(bytes, 0);
  testing::PutTag(bytes, "RMID");
  testing::PutTag(bytes, "data");
  bytes.resize(64, 0);
  return bytes;
}

// MIDI files by their size alone; what is not MIDI streams and is left to the
// mixer, as is a sound that is not a WAV file the check can read.
TEST(MediumCheck, MidiFilesByTheirSize) {
  const OtherCase cases[] = {
      {"a MIDI file at the limit", Channel::kMusic, Tagged("MThd"), kMaxMidiBytes, false},
      {"a MIDI file a byte over", Channel::kMusic, Tagged("MThd"), kMaxMidiBytes + 1, true},
      {"a MIDI file of 100 MB", Channel::kMusic, Tagged("MThd"), 100000000, true},
      {"a RIFF-wrapped MIDI file over", Channel::kMusic, RmidHead(), kMaxMidiBytes + 1, true},
      {"Ogg music of 100 MB", Channel::kMusic, Tagged("OggS"), 100000000, false},
      {"a WAV file as music, which streams", Channel::kMusic,
       ClaimedWav({.rate = 1, .data_claim = 2048, .data_held = 2048}), 2092, false},
      {"a MIDI file as a sound", Channel::kSound, Tagged("MThd"), 100000000, false},
      {"Ogg as a sound", Channel::kSound, Tagged("OggS"), 100000000, false},
      {"a WAV file without a fmt chunk", Channel::kSound, Tagged("RIFF"), 100000000, false},
  };
  for (const OtherCase& c : cases) {
    EXPECT_EQ(RefusalReason(c.channel, c.head, c.size).has_value(), c.refused) << c.why;
  }
}

TEST(MediumCheck, TheBoxNamesTheFileAsWrittenAndWhy) {
  tsuzuri::testing::StoryFolder story;
  story.Write("se/slow.wav", ClaimedWav({.rate = 1, .data_claim = 2048, .data_held = 2048}));
  story.Write("bgm/big.mid", testing::LargeSmf(kMaxMidiBytes + 1));
  story.MakeFolder("folder.wav");
  EXPECT_EQ(RefusedMediumBox(Channel::kSound, u"SE\\SLOW.WAV"),
            Text(u"効果音ファイルを開けません。\r<SE\\SLOW.WAV>\r"
                 u"WAV の標本化周波数が 1 Hz です（開けるのは 4000～192000 Hz）。"));
  EXPECT_EQ(RefusedMediumBox(Channel::kMusic, u"bgm/big.mid"),
            Text(u"音楽ファイルを開けません。\r<bgm/big.mid>\r"
                 u"MIDI ファイルが大きすぎます（5 MiB、上限は 4 MiB）。"));
  // What the device cannot read at all is its warning's to say, not a box.
  EXPECT_FALSE(RefusedMediumBox(Channel::kSound, u"missing.wav"));
  EXPECT_FALSE(RefusedMediumBox(Channel::kSound, u"folder.wav"));
  EXPECT_FALSE(RefusedMediumBox(Channel::kSound, u"../se/slow.wav"));
}

TEST(MediumGate, ARefusedOpenNeverReachesTheDevice) {
  tsuzuri::testing::StoryFolder story;
  story.Write("slow.wav", ClaimedWav({.rate = 1, .data_claim = 2048, .data_held = 2048}));
  story.Write("fine.wav", ClaimedWav({.rate = 8000, .data_claim = 16, .data_held = 16}));
  std::vector<std::string> calls;
  tsuzuri::testing::FakeDevice device("WavePlay", calls);
  MediumGate gate(Channel::kSound, device);
  gate.SetFileName(u"fine.wav");
  gate.SendCommand(u"open");
  gate.SetFileName(u"slow.wav");
  EXPECT_THROW(gate.SendCommand(u"Open"), FatalError);
  gate.SendCommand(u"play");  // nothing is open: the device says nothing
  EXPECT_EQ(calls,
            (std::vector<std::string>{"WavePlay.FileName=fine.wav", "WavePlay.Command=open",
                                      "WavePlay.FileName=slow.wav", "WavePlay.Command=play"}));
}

// The check is made on the caller's thread, before anything is queued for
// the system still opening: a refused file is never read whole, even later.
TEST(MediumGate, TheDeferredDevicesRefuseBeforeQueueing) {
  tsuzuri::testing::StoryFolder story;
  story.Write("big.mid", testing::LargeSmf(kMaxMidiBytes + 1));
  tsuzuri::testing::HeldOpener opener;
  modules::DeferredAudio audio(opener.Opener());
  audio.Music().SetFileName(u"big.mid");
  EXPECT_THROW(audio.Music().SendCommand(u"open"), FatalError);
  audio.StartOpening();
  ASSERT_TRUE(tsuzuri::testing::EventuallyTrue([&] { return opener.Started(); }));
  opener.Release();
  ASSERT_TRUE(
      tsuzuri::testing::EventuallyTrue([&] { return opener.Log().Has("music.FileName=big.mid"); }));
  audio.Music().SendCommand(u"play");
  audio.Close();
  EXPECT_EQ(
      opener.Log().Entries(),
      (std::vector<std::string>{"music.FileName=big.mid", "music.Command=play", "system closed"}));
}

}  // namespace
}  // namespace tsuzuri::audio
