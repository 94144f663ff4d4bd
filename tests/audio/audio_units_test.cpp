// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "audio/audio_system.h"
#include "audio/command_word.h"
#include "audio/medium_check.h"
#include "audio/midi_timing.h"
#include "audio/story_programs.h"
#include "support/media_writers.h"
#include "support/story_folder.h"
#include "support/temp_dir.h"

namespace tsuzuri::audio {
namespace {

using testing::Bytes;
using testing::Event;
using testing::Smf;
using testing::Tempo;
using testing::Track;

// A word matches as a whole, whatever its letter case: "sToP" is stop, while a trailing space,
// full-width letters or a word outside the set come back as kUnknown.
TEST(CommandWordTest, AnyLetterCase) {
  struct Case {
    const char16_t* word;
    CommandWord command;
  };
  const Case cases[] = {
      {u"open", CommandWord::kOpen},        {u"OPEN", CommandWord::kOpen},
      {u"Play", CommandWord::kPlay},        {u"sToP", CommandWord::kStop},
      {u"close", CommandWord::kClose},      {u"CLOSE", CommandWord::kClose},
      {u"pause", CommandWord::kPause},      {u"RESUME", CommandWord::kResume},
      {u"", CommandWord::kUnknown},         {u"play ", CommandWord::kUnknown},
      {u"ｐｌａｙ", CommandWord::kUnknown}, {u"record", CommandWord::kUnknown},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommandWord(c.word), c.command) << ToUtf8(c.word);
}

// Each case goes through SmfPart first, so a bare file and one wrapped in RIFF take the same path.
// On a refusal the result is empty and why holds the reason.
std::optional<MidiTiming> Read(const Bytes& bytes, std::string* why) {
  return ReadMidiTiming(SmfPart(bytes), why);
}

// Wraps a bare file in a RIFF container. The outer size counts what follows it: the RMID tag, the
// data tag and the inner size take 12 bytes, so a 100-byte piece is written with 112 outside and
// 100 inside.
Bytes Rmid(const Bytes& smf) {
  Bytes out;
  testing::PutTag(out, "RIFF");
  testing::PutLe32(out, static_cast<uint32_t>(12 + smf.size()));
  testing::PutTag(out, "RMID");
  testing::PutTag(out, "data");
  testing::PutLe32(out, static_cast<uint32_t>(smf.size()));
  out.insert(out.end(), smf.begin(), smf.end());
  return out;
}

TEST(MidiTimingTest, LengthFollowsTheTempoMapAndTheLongestTrack) {
  const int16_t q = testing::kMsDivision;  // a quarter: 500 ms at 120 bpm
  struct Case {
    const char* label;
    Bytes file;
    int32_t length_ms;
  };
  // A quarter has 500 ticks, so at the default tempo a tick is a millisecond and the tick sum is
  // the length. In "tempo change" 1000 ticks of 1 ms and 1000 of 2 ms give 3000. In "tempo in
  // another track" 2000 ticks of half a millisecond give 1000, which comes out only if the first
  // track's tempo governs the second. Tracks run side by side, so "longest track" is 700 and not
  // 800.
  const Case cases[] = {
      {"one note", testing::OrganNote(1234), 1234},
      {"default tempo", Smf(0, q, {Track({{1000, {0x90, 60, 100}}})}), 1000},
      // Two quarters at 120 bpm, then two at 60 bpm.
      {"tempo change",
       Smf(0, q, {Track({{0, Tempo(500000)}, {2 * q, Tempo(1000000)}, {2 * q, {0x90, 60, 0}}})}),
       3000},
      // The tempo lives in the first track, the notes in the second.
      {"tempo in another track",
       Smf(1, q, {Track({{0, Tempo(250000)}}), Track({{4 * q, {0x90, 60, 1}}})}), 1000},
      {"longest track", Smf(1, q, {Track({{100, {0x90, 60, 1}}}), Track({{700, {0xC0, 1}}})}), 700},
      // Running status: the second note omits its status byte.
      {"running status", Smf(0, q, {Track({{0, {0x90, 60, 100}}, {400, {62, 100}}})}), 400},
      {"sysex and meta",
       Smf(0, q,
           {Track({{0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}}, {250, {0xFF, 0x01, 0x02, 'h', 'i'}}})}),
       250},
      // 25 frames of 40 ticks: a millisecond per tick, whatever the tempo.
      {"SMPTE",
       Smf(0, static_cast<int16_t>(0xE728), {Track({{0, Tempo(1000000)}, {800, {0xC0, 1}}})}), 800},
      {"RIFF RMID", Rmid(testing::OrganNote(600)), 600},
      {"more tracks declared than present", Smf(1, q, {Track({{300, {0xC0, 1}}})}, 3), 300},
      {"no end marker", Smf(0, q, {Track({{900, {0x90, 60, 1}}}, false)}), 900},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<MidiTiming> timing = Read(c.file, &why);
    // ASSERT ends the test at the first refused file, because the next line reads through the
    // optional.
    ASSERT_TRUE(timing) << c.label << ": " << why;
    EXPECT_EQ(timing->LengthMs(), c.length_ms) << c.label;
  }
}

TEST(MidiTimingTest, TickAtInvertsMsAt) {
  const int16_t q = testing::kMsDivision;
  std::string why;
  auto timing = Read(
      Smf(0, q, {Track({{0, Tempo(500000)}, {2 * q, Tempo(1000000)}, {4 * q, {0xC0, 1}}})}), &why);
  ASSERT_TRUE(timing);
  // The tempo halves at tick 1000, so the ticks on both sides of it are tried, along with the
  // first tick and the last, 3000.
  for (int64_t tick : {0, 1, 999, 1000, 1001, 2500, 3000}) {
    EXPECT_EQ(timing->TickAt(timing->MsAt(tick)), tick);
  }
  // 1000 ticks at 1 ms and 500 at 2 ms make 2000 ms.
  EXPECT_DOUBLE_EQ(timing->MsAt(1500), 2000.0);
}

TEST(MidiTimingTest, DamagedFilesAreRefused) {
  const int16_t q = testing::kMsDivision;
  Bytes cut = testing::OrganNote(500);
  // An end marker with its delta time is four bytes, so cutting six reaches into the event before
  // it. A track length that overruns the file is not enough for a refusal: the programs test below
  // accepts such a file.
  cut.resize(cut.size() - 6);
  struct Case {
    const char* label;
    Bytes file;
  };
  // "note cut short" leaves out the end marker, whose leading zero delta would otherwise be taken
  // for the note's missing second byte. The meta event claims 0x7F, or 127, bytes and has one. A
  // data byte may stand in for a status only after an earlier event has set one.
  const Case cases[] = {
      {"empty", {}},
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"header only", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
      {"no tracks", Smf(0, q, {})},
      {"no division", Smf(0, 0, {Track({})})},
      {"track cut short", cut},
      {"data byte without a status", Smf(0, q, {Track({{0, {60, 100}}})})},
      {"note cut short", Smf(0, q, {Track({{0, {0x90, 60}}}, false)})},
      {"meta longer than its track", Smf(0, q, {Track({{0, {0xFF, 0x01, 0x7F, 'x'}}}, false)})},
      {"RMID without data", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D'}},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Read(c.file, &why)) << c.label;
    // A refusal without a reason fails too.
    EXPECT_FALSE(why.empty()) << c.label;
  }
  // A five-byte delta time is no number at all.
  std::string why;
  Bytes bad = Smf(0, q, {Track({{0, {0xC0, 1}}}, false)});
  // Four bytes with the high bit set go before the delta time's own zero byte, which makes one
  // number of five bytes; MIDI allows four at most.
  bad.insert(bad.end() - 3, {0x81, 0x81, 0x81, 0x81});
  // Byte 21 is the lowest byte of the track length: 14 bytes of header, the 4-byte tag, then the
  // big-endian length in bytes 18 to 21. Raising it from 3 to 7 keeps the track whole, so the long
  // delta time is the only thing wrong.
  bad[21] += 4;
  EXPECT_FALSE(Read(bad, &why));
}

// Damage at random places must give a result or a reason, never a crash or
// a read past the end (run under the sanitizers).
TEST(MidiTimingTest, MutatedFilesNeverCrash) {
  const int16_t q = testing::kMsDivision;
  // The base has two tracks with tempo changes, a program change, running status, a sysex and a
  // meta event, so that damage can land in each of these branches of the reader.
  const Bytes base =
      Smf(1, q,
          {Track({{0, Tempo(400000)}, {q, Tempo(600000)}}), Track({{0, {0xC0, 5}},
                                                                   {0, {0x90, 60, 100}},
                                                                   {200, {64, 90}},
                                                                   {0, {0xF0, 0x02, 0x01, 0xF7}},
                                                                   {300, {0xFF, 0x03, 0x01, 'x'}},
                                                                   {100, {0x80, 60, 0}}})});
  // The seed is fixed, so a failing round comes back on the next run.
  uint32_t seed = 12345;
  // A linear congruential generator; the unsigned product wraps at 32 bits, which is well defined.
  auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
  for (int round = 0; round < 20000; ++round) {
    Bytes file = base;
    int changes = 1 + next() % 4;
    // The new byte is taken from bits 8 to 15, because the lowest bits of such a generator repeat
    // after few steps.
    for (int i = 0; i < changes; ++i)
      file[next() % file.size()] = static_cast<uint8_t>(next() >> 8);
    // Every third round also cuts the file, to a length from zero up to one byte less than it had.
    if (round % 3 == 0) file.resize(next() % file.size());
    std::string why;
    std::optional<MidiTiming> timing = Read(file, &why);
    if (timing) {
      EXPECT_GE(timing->LengthMs(), 0);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

// Builds the expected set with one bit for each program number; an empty list gives the empty set.
ProgramSet Programs(std::initializer_list<size_t> programs) {
  ProgramSet set;
  for (size_t p : programs) set.set(p);
  return set;
}

// The programs a piece selects, which the SoundFont is cut down to.
TEST(MidiProgramsTest, EveryProgramChangeOnAnyChannel) {
  const int16_t q = testing::kMsDivision;
  // Every bit set is the expected answer where the bytes can be read in more than one way: the
  // file still plays, and no program it might select is left out.
  const ProgramSet all = ProgramSet().set();
  Bytes long_track = Smf(1, q, {Track({{0, {0xC0, 6}}}), Track({{0, {0xC0, 7}}})});
  // The last track has seven bytes, so the byte nine from the end is the second lowest of its
  // length. Adding 10 there adds 2560 to the length, while the events stay whole.
  long_track[long_track.size() - 9] += 10;  // the last track says it runs past the file
  struct Case {
    const char* label;
    Bytes file;
    ProgramSet programs;
  };
  // The channel in the low half of the status does not matter, and the values 8 and 1 of the bank
  // select are not programs. In the pressure row a reader that took two data bytes for 0xD0 would
  // swallow the next delta time and lose its place before the 0xC1. The program 0x85 is 133, above
  // the highest data byte.
  const Case cases[] = {
      {"no program change", Smf(0, q, {Track({{0, {0x90, 60, 100}}, {10, {0x80, 60, 0}}})}), {}},
      {"program change", Smf(0, q, {Track({{0, {0xC0, 19}}})}), Programs({19})},
      {"bank select, then a program",
       Smf(0, q, {Track({{0, {0xB1, 0, 8}}, {0, {0xB1, 32, 1}}, {0, {0xC1, 4}}})}), Programs({4})},
      {"drums", Smf(0, q, {Track({{0, {0xC9, 25}}, {0, {0x99, 36, 120}}})}), Programs({25})},
      {"running status", Smf(0, q, {Track({{0, {0xC2, 40}}, {5, {41}}, {5, {42}}})}),
       Programs({40, 41, 42})},
      {"running status after a note", Smf(0, q, {Track({{0, {0x90, 60, 100}}, {5, {0xC0, 3}}})}),
       Programs({3})},
      {"pressure has one data byte, a note two",
       Smf(0, q, {Track({{0, {0xD0, 100}}, {0, {0x90, 60, 100}}, {0, {0xC1, 2}}})}), Programs({2})},
      {"every track", Smf(1, q, {Track({{0, {0xC0, 1}}}), Track({{0, {0xCF, 127}}})}),
       Programs({1, 127})},
      {"sysex and meta in between",
       Smf(0, q, {Track({{0, {0xF0, 2, 0x7E, 0xF7}}, {0, {0xFF, 0x01, 1, 'x'}}, {0, {0xC4, 9}}})}),
       Programs({9})},
      {"a system message: any reading", Smf(0, q, {Track({{0, {0xF2, 1, 2}}})}), all},
      {"a program above 127: any reading", Smf(0, q, {Track({{0, {0xC0, 0x85}}})}), all},
      {"a last track past the end", long_track, all},
      {"inside RIFF RMID", Rmid(Smf(0, q, {Track({{0, {0xC5, 33}}})})), Programs({33})},
  };
  for (const Case& c : cases) {
    std::string why;
    std::optional<MidiTiming> timing = Read(c.file, &why);
    // Files with an uncertain reading must still be accepted; only their set of programs grows.
    ASSERT_TRUE(timing) << c.label << ": " << why;
    EXPECT_EQ(timing->Programs(), c.programs) << c.label;
  }
}

TEST(StoryProgramsTest, MidiFilesInTheFolderAndBelowAnyLetterCase) {
  const int16_t q = testing::kMsDivision;
  // Each file selects a different program, so a wrong set tells which file was missed or wrongly
  // read.
  auto piece = [q](uint8_t program) {
    Bytes smf = Smf(0, q, {Track({{0, {0xC0, program}}})});
    return std::string(smf.begin(), smf.end());
  };
  tsuzuri::testing::TempDir story;
  std::filesystem::create_directories(story.Root() / "BGM" / "deep");
  story.Write("title.mid", piece(1));
  story.Write("BGM/Battle.MID", piece(2));
  story.Write("BGM/deep/end.Midi", piece(3));
  story.Write("wrapped.rmi", [&] {
    Bytes smf = Rmid(Smf(0, q, {Track({{0, {0xC0, 4}}})}));
    return std::string(smf.begin(), smf.end());
  }());
  story.Write("notes.txt", piece(5));      // not a MIDI name
  story.Write("broken.mid", "MThd junk");  // cannot be played: counts for nothing
  // A folder with a MIDI name must be passed over without ending the look.
  std::filesystem::create_directories(story.Root() / "folder.mid");
  // The player looks from inside the story's folder, as its media names do.
  const std::filesystem::path was = std::filesystem::current_path();
  // The current folder belongs to the whole process. The checks are EXPECT, so a mismatch still
  // reaches the line that puts it back before the story's folder goes out of scope.
  std::filesystem::current_path(story.Root());
  EXPECT_EQ(StoryPrograms("."), Programs({1, 2, 3, 4}));
  EXPECT_EQ(StoryPrograms("missing"), ProgramSet{});
  std::filesystem::current_path(was);
}

// The look runs while the audio opens: it reads no file the players refuse,
// and stops when the player quits meanwhile.
TEST(StoryProgramsTest, NeitherRefusedFilesNorAfterTheLookIsGivenUp) {
  // The look below starts at "." and this test sets no path itself, so it relies on StoryFolder
  // making its root the current folder.
  tsuzuri::testing::StoryFolder story;
  Bytes piece = Smf(0, testing::kMsDivision, {Track({{0, {0xC0, 7}}})});
  story.Write("theme.mid", piece);
  // One byte over the limit, the smallest size that must be refused.
  Bytes large = testing::LargeSmf(kMaxMidiBytes + 1);
  // The track's events start at byte 22, after 14 bytes of file header and 8 of track header; the
  // delta time and status come first, then the program. A 9 in the result would show that the file
  // was read.
  large[24] = 9;  // its one program change selects 9
  story.Write("large.mid", large);
  std::atomic<bool> give_up = false;
  const auto asked = [&give_up] { return give_up.load(); };
  EXPECT_EQ(StoryPrograms(".", asked), Programs({7}));
  // The flag is up before the second look starts, so even theme.mid, found a moment ago, must not
  // count.
  give_up = true;
  EXPECT_EQ(StoryPrograms(".", asked), ProgramSet{});
}

// The standard places are a folder of the test's own, not the system's.
TEST(SoundFontTest, OptionThenVariableThenTheStandardPlaces) {
  const tsuzuri::testing::TempDir scratch;
  std::ofstream(scratch.Root() / "found.sf2") << "RIFF";
  const std::vector<std::string> places = {(scratch.Root() / "found.sf2").string()};
  // A variable set in the environment of the test run would otherwise decide the result.
  unsetenv(kSoundFontVariable);
  EXPECT_EQ(ChooseSoundFont({}, places), places[0]);
  setenv(kSoundFontVariable, "", 1);
  EXPECT_EQ(ChooseSoundFont({}, places), places[0]);
  setenv(kSoundFontVariable, "/env.sf2", 1);
  // A path from the variable or the option comes back as given: this test creates neither file,
  // and the existing standard place still loses.
  EXPECT_EQ(ChooseSoundFont({}, places), "/env.sf2");
  // The variable is still set here, so this shows the option winning over both other sources.
  EXPECT_EQ(ChooseSoundFont({.enabled = true, .soundfont = "/option.sf2"}, places), "/option.sf2");
  unsetenv(kSoundFontVariable);
}

// Debian's default-GM.sf2 is the administrator's pick among installed fonts:
// it wins over the one font the player happens to know by name.
TEST(SoundFontTest, TheSystemsChosenFontComesBeforeTimGM6mb) {
  // Calling front() on an empty list is undefined, so the test has to stop here.
  ASSERT_FALSE(kSoundFontPlaces.empty());
  EXPECT_EQ(kSoundFontPlaces.front(), std::string(kChosenSoundFont));
  EXPECT_EQ(std::string(kChosenSoundFont), "/usr/share/sounds/sf2/default-GM.sf2");
  EXPECT_NE(std::find(kSoundFontPlaces.begin(), kSoundFontPlaces.end(), kDefaultSoundFont),
            kSoundFontPlaces.end());
}

TEST(SoundFontTest, TheFirstStandardPlaceThatHoldsAFile) {
  unsetenv(kSoundFontVariable);
  const tsuzuri::testing::TempDir scratch;
  const std::filesystem::path& dir = scratch.Root();
  std::filesystem::create_directories(dir / "folder.sf2");
  std::ofstream(dir / "second.sf2") << "RIFF";
  std::ofstream(dir / "third.sf2") << "RIFF";
  // The order matters: a missing file and a folder come before two real files, so the third entry
  // must win and the fourth is never reached.
  const std::vector<std::string> places = {
      (dir / "missing.sf2").string(), (dir / "folder.sf2").string(), (dir / "second.sf2").string(),
      (dir / "third.sf2").string()};
  EXPECT_EQ(ChooseSoundFont({}, places), places[2]);
  // With no file in any place the answer is the default path, though it is not among the places
  // given.
  EXPECT_EQ(ChooseSoundFont({}, {places[0], places[1]}), kDefaultSoundFont);
}

}  // namespace
}  // namespace tsuzuri::audio
