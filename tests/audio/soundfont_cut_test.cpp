// SPDX-License-Identifier: MIT
// The SoundFont cut down to a story's programs sounds exactly as the whole
// file does, and a file that cannot be cut loads (or fails) as it always did.
#include <fluidsynth.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/fluid_engine.h"
#include "audio/fluid_font.h"
#include "audio/midi_timing.h"
#include "audio/sf2_cut.h"
#include "audio/sf2_file_cut.h"
#include "audio/sf2_layout.h"
#include "support/media_writers.h"
#include "support/temp_dir.h"

namespace tsuzuri::audio {
namespace {

using testing::Bytes;
using testing::Smf;
using testing::Tempo;
using testing::Track;

constexpr int kRate = 44100;

// Every way a channel comes to a preset: a program change, a bank that the
// font lacks (the synth falls back to bank 0), running status, no program
// change at all (program 0), and drums, on channel 10, from bank 128.
Bytes Piece() {
  return Smf(
      1, testing::kMsDivision,
      {Track({{0, Tempo(500000)}}),
       Track({{0, {0xC0, 19}}, {0, {0x90, 60, 110}}, {400, {0x80, 60, 0}}}),
       Track({{0, {0xB1, 0, 8}},
              {0, {0x20, 1}},
              {0, {0xC1, 4}},
              {100, {0x91, 64, 100}},
              {300, {0x81, 64, 0}}}),
       Track({{50, {0x92, 67, 90}}, {300, {67, 0}}}),
       Track(
           {{0, {0xC3, 48}}, {0, {0x93, 55, 100}}, {200, {57, 100}}, {200, {55, 0}}, {0, {57, 0}}}),
       Track({{0, {0xC9, 25}},
              {0, {0x99, 36, 120}},
              {150, {38, 120}},
              {150, {42, 120}},
              {200, {0x89, 36, 0}}})});
}

struct Synth {
  Synth() : settings(NewSynthSettings(kRate)), synth(new_fluid_synth(settings)) {}
  ~Synth() {
    delete_fluid_synth(synth);
    font.reset();
    delete_fluid_settings(settings);
  }
  fluid_settings_t* settings;
  fluid_synth_t* synth;
  std::unique_ptr<FluidFont> font = std::make_unique<FluidFont>(synth, settings);
};

// The piece and a second of its tail, both channels interleaved, timed by
// samples alone (as the engine plays it).
std::vector<float> Render(fluid_synth_t* synth, const Bytes& smf) {
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, smf.data(), smf.size());
  fluid_player_play(player);
  std::vector<float> out;
  float left[512];
  float right[512];
  int tail = 0;
  while (tail < kRate) {
    fluid_synth_write_float(synth, 512, left, 0, 1, right, 0, 1);
    for (int i = 0; i < 512; ++i) {
      out.push_back(left[i]);
      out.push_back(right[i]);
    }
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE) tail += 512;
  }
  delete_fluid_player(player);
  return out;
}

bool SameSamples(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

std::vector<float> RenderWhole(const Bytes& smf) {
  Synth whole;
  EXPECT_NE(fluid_synth_sfload(whole.synth, kDefaultSoundFont, 1), FLUID_FAILED);
  return Render(whole.synth, smf);
}

ProgramSet ProgramsOf(const Bytes& smf) {
  std::string why;
  std::optional<MidiTiming> timing = ReadMidiTiming(smf, &why);
  EXPECT_TRUE(timing) << why;
  return timing ? timing->Programs() : ProgramSet{};
}

// The (bank, program) of every preset the synth's top font holds.
std::vector<std::pair<int, int>> Presets(fluid_synth_t* synth) {
  std::vector<std::pair<int, int>> presets;
  fluid_sfont_t* font = fluid_synth_get_sfont(synth, 0);
  fluid_sfont_iteration_start(font);
  while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
    presets.emplace_back(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset));
  }
  return presets;
}

class SoundFontCut : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDefaultSoundFont)) GTEST_SKIP() << "no TimGM6mb";
    QuietFluidLog();
  }
};

TEST_F(SoundFontCut, TheCutSoundsExactlyAsTheWholeFile) {
  const Bytes piece = Piece();
  const std::vector<float> whole = RenderWhole(piece);
  ASSERT_GT(Peak(whole), 0.05f);

  Synth cut;
  ASSERT_TRUE(cut.font->Load(kDefaultSoundFont, ProgramsOf(piece)));
  ASSERT_TRUE(cut.font->Cut());
  EXPECT_TRUE(SameSamples(Render(cut.synth, piece), whole));
}

// The piece rendered from the file at path by a synth of FluidSynth's own
// defaults, as the browser page's synthesizer loads a font: whole, at once.
std::vector<float> RenderPlain(const std::string& path, const Bytes& smf) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_synth_t* synth = new_fluid_synth(settings);
  std::vector<float> out;
  if (fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED) out = Render(synth, smf);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

// The file a site carries, its samples cut too, sounds as the whole font does,
// and leaves out most of it.
TEST_F(SoundFontCut, TheCutFileSoundsExactlyAsTheWholeFile) {
  const Bytes piece = Piece();
  const std::vector<float> whole = RenderPlain(kDefaultSoundFont, piece);
  ASSERT_GT(Peak(whole), 0.05f);
  std::optional<Bytes> cut = CutSoundFontFile(kDefaultSoundFont, ProgramsOf(piece));
  ASSERT_TRUE(cut);
  EXPECT_LT(cut->size(), std::filesystem::file_size(kDefaultSoundFont) / 2);
  tsuzuri::testing::TempDir dir;
  dir.Write("cut.sf2", std::string(cut->begin(), cut->end()));
  ASSERT_TRUE(ReadSf2Layout(dir.Path("cut.sf2")));
  EXPECT_TRUE(SameSamples(RenderPlain(dir.Path("cut.sf2"), piece), whole));
}

TEST_F(SoundFontCut, HoldsThePresetsOfItsProgramsInEveryBankAndProgramZero) {
  ProgramSet programs;
  programs.set(19).set(25);
  Synth cut;
  ASSERT_TRUE(cut.font->Load(kDefaultSoundFont, programs));
  using P = std::pair<int, int>;
  std::vector<P> presets = Presets(cut.synth);
  std::sort(presets.begin(), presets.end());
  EXPECT_EQ(presets, (std::vector<P>{{0, 0}, {0, 19}, {0, 25}, {128, 0}, {128, 25}}));
}

TEST_F(SoundFontCut, APieceWithProgramsTheCutLacksLoadsThemFirst) {
  const Bytes piece = Piece();
  const std::vector<float> whole = RenderWhole(piece);

  // Without them the piece sounds otherwise: the comparison can tell.
  Synth lacking;
  ASSERT_TRUE(lacking.font->Load(kDefaultSoundFont, {}));
  EXPECT_FALSE(SameSamples(Render(lacking.synth, piece), whole));

  Synth covered;
  ASSERT_TRUE(covered.font->Load(kDefaultSoundFont, {}));
  covered.font->Cover(ProgramsOf(piece));
  ASSERT_TRUE(covered.font->Cut());
  EXPECT_EQ(*covered.font->Cut() & ProgramsOf(piece), ProgramsOf(piece));
  EXPECT_TRUE(SameSamples(Render(covered.synth, piece), whole));
  EXPECT_EQ(fluid_synth_sfcount(covered.synth), 1);  // the narrower cut is gone
}

// What FluidSynth itself says of a file, loaded whole the way the player
// always loaded it.
struct Outcome {
  bool loaded = false;
  std::string message;
};

std::string& Said() {
  static std::string said;
  return said;
}
void Keep(int, const char* message, void*) { Said() = message ? message : ""; }
void KeepGLib(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  Keep(0, message, nullptr);
}

Outcome LoadedWhole(const std::string& path) {
  Said().clear();
  fluid_set_log_function(FLUID_ERR, Keep, nullptr);
  fluid_set_log_function(FLUID_PANIC, Keep, nullptr);
  const auto levels =
      static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);
  const guint handler = g_log_set_handler(nullptr, levels, KeepGLib, nullptr);
  Synth whole;
  bool loaded = fluid_synth_sfload(whole.synth, path.c_str(), 1) != FLUID_FAILED;
  g_log_remove_handler(nullptr, handler);
  QuietFluidLog();
  return {loaded, Said()};
}

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

size_t Find(const Bytes& bytes, const char* id) {
  auto at = std::search(bytes.begin(), bytes.end(), id, id + 4);
  return static_cast<size_t>(at - bytes.begin());
}

TEST_F(SoundFontCut, AFileThatCannotBeCutLoadsAsItAlwaysDid) {
  const Bytes font = ReadFile(kDefaultSoundFont);
  struct Case {
    const char* name;
    Bytes bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"text.sf2", Bytes{'n', 'o', 't', ' ', 's', 'f', '2'}});
  cases.push_back({"half.sf2", Bytes(font.begin(), font.begin() + font.size() / 2)});
  cases.push_back({"no-pdta-end.sf2", Bytes(font.begin(), font.end() - 46)});
  Bytes renamed = font;
  std::memcpy(renamed.data() + Find(renamed, "shdr"), "shdx", 4);
  cases.push_back({"shdr-renamed.sf2", renamed});
  Bytes no_version = font;
  std::memcpy(no_version.data() + Find(no_version, "ifil"), "xfil", 4);
  cases.push_back({"no-version.sf2", no_version});
  Bytes bag_past_end = font;
  size_t phdr = Find(bag_past_end, "phdr") + 8;
  bag_past_end[phdr + 24] = 0xFF;  // the first preset's first zone
  bag_past_end[phdr + 25] = 0x7F;
  cases.push_back({"bag-past-end.sf2", bag_past_end});
  Bytes odd_instrument = font;
  size_t pgen = Find(odd_instrument, "pgen") + 8;
  for (size_t at = pgen; at + 4 <= odd_instrument.size(); at += 4) {
    if (odd_instrument[at] == 41 && odd_instrument[at + 1] == 0) {
      odd_instrument[at + 2] = 0xF0;  // an instrument the font lacks
      break;
    }
  }
  cases.push_back({"instrument-past-end.sf2", odd_instrument});
  Bytes odd_sample = font;
  size_t igen_end = Find(odd_sample, "shdr");
  for (size_t at = igen_end - 8; at > Find(odd_sample, "igen"); at -= 4) {
    if (odd_sample[at] == 53 && odd_sample[at + 1] == 0) {
      odd_sample[at + 3] = 0x7F;  // a sample the font lacks, in its last instrument
      break;
    }
  }
  cases.push_back({"sample-past-end.sf2", odd_sample});

  tsuzuri::testing::TempDir dir;
  for (const Case& c : cases) {
    dir.Write(c.name, std::string(c.bytes.begin(), c.bytes.end()));
    const std::string path = dir.Path(c.name);
    Outcome whole = LoadedWhole(path);
    std::string why;
    std::unique_ptr<FluidEngine> engine = FluidEngine::Create(path, MixerOutput{}, &why);
    EXPECT_EQ(engine != nullptr, whole.loaded) << c.name << ": " << why;
    if (!whole.loaded) {
      EXPECT_EQ(why, "SoundFont \"" + path +
                         "\": " + (whole.message.empty() ? "cannot be loaded" : whole.message))
          << c.name;
    }
  }
}

// The preset data as the file holds it, a whole "LIST" chunk.
Bytes PresetChunk(const Sf2Layout& layout) {
  const Bytes font = ReadFile(kDefaultSoundFont);
  return Bytes(font.begin() + static_cast<std::ptrdiff_t>(layout.presets_at), font.end());
}

TEST_F(SoundFontCut, CutToEveryProgramIsTheFileItself) {
  std::optional<Sf2Layout> layout = ReadSf2Layout(kDefaultSoundFont);
  ASSERT_TRUE(layout);
  std::optional<Bytes> cut = CutPresetData(*layout, ProgramSet().set());
  ASSERT_TRUE(cut);
  EXPECT_TRUE(*cut == PresetChunk(*layout));
}

// Damage anywhere in the tables gives a cut or none, never a crash or a read
// out of bounds (run under the sanitizers); a cut it gives hangs together.
TEST_F(SoundFontCut, DamagedTablesNeverCrash) {
  std::optional<Sf2Layout> base = ReadSf2Layout(kDefaultSoundFont);
  ASSERT_TRUE(base);
  uint32_t seed = 2026;
  auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
  int cuts = 0;
  for (int round = 0; round < 3000; ++round) {
    Sf2Layout layout = *base;
    for (int i = 0; i < 3; ++i) {
      // Any table but the sample headers, which are copied whole.
      std::vector<uint8_t>& table = layout.tables[next() % kShdr];
      table[next() % table.size()] = static_cast<uint8_t>(next() >> 8);
    }
    if (round % 5 == 0) layout.tables[next() % kTables].resize(kSf2RecordBytes[kPbag]);
    ProgramSet keep;
    keep.set(next() % 128).set(next() % 128);
    std::optional<Bytes> cut = CutPresetData(layout, keep);
    if (!cut) continue;
    ++cuts;
    Sf2Layout again;
    size_t at = 12;
    for (size_t t = 0; t < kTables; ++t) {
      uint32_t size = (*cut)[at + 4] | ((*cut)[at + 5] << 8) | ((*cut)[at + 6] << 16);
      again.tables[t].assign(cut->begin() + at + 8, cut->begin() + at + 8 + size);
      at += 8 + size;
    }
    EXPECT_TRUE(CutPresetData(again, ProgramSet().set()) == cut) << round;
  }
  EXPECT_GT(cuts, 0);
}

}  // namespace
}  // namespace tsuzuri::audio
