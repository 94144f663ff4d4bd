// SPDX-License-Identifier: MIT
// How long a play of a new MIDI file holds up the calling (window) thread,
// with the SoundFont already loaded; and what one SoundFont costs in memory.
// Runs on SDL's dummy driver unless SDL_AUDIODRIVER says otherwise, so the
// audio thread renders (and takes its lock) while the plays are timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "core/media/channel.h"
#include "support/media_writers.h"
#include "support/story_folder.h"

namespace tsuzuri::audio {
namespace {

namespace writers = testing;

// Resident memory in KiB.
long ResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value;
    if (key == "VmRSS:" && status >> value) return value;
  }
  return 0;
}

void UseQuietDriver() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// A piece of some size: four channels of running eighth notes, ~60 s.
writers::Bytes Piece(int program) {
  auto smf = writers::Smf(
      1, writers::kMsDivision,
      {writers::Track({{0, writers::Tempo(500000)}}), [&] {
         writers::Bytes track;
         writers::PutTag(track, "MTrk");
         writers::Bytes notes;
         for (int ch = 0; ch < 4; ++ch) {
           writers::Append(
               notes, {0x00, static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(program + ch)});
         }
         for (int i = 0; i < 240; ++i) {
           for (int ch = 0; ch < 4; ++ch) {
             uint8_t note = static_cast<uint8_t>(48 + (i * 7 + ch * 5) % 36);
             writers::Append(notes, {0x00, static_cast<uint8_t>(0x90 | ch), note, 90});
           }
           writers::PutVarLen(notes, 250);
           writers::Append(notes, {0x80, 48, 0});
           for (int ch = 0; ch < 4; ++ch) {
             uint8_t note = static_cast<uint8_t>(48 + (i * 7 + ch * 5) % 36);
             writers::Append(notes, {0x00, static_cast<uint8_t>(0x80 | ch), note, 0});
           }
         }
         writers::Append(notes, {0x00, 0xFF, 0x2F, 0x00});
         writers::Put32(track, static_cast<uint32_t>(notes.size()));
         track.insert(track.end(), notes.begin(), notes.end());
         return track;
       }()});
  return smf;
}

void BM_OpenWithSoundFont(benchmark::State& state) {
  UseQuietDriver();
  // Only the first open of the process shows the SoundFont's memory: later
  // ones reuse the heap the first one freed.
  double rss_mb = -1;
  for (auto _ : state) {
    long before = ResidentKb();
    std::unique_ptr<AudioSystem> system = AudioSystem::Open(Options{});
    if (rss_mb < 0) rss_mb = (ResidentKb() - before) / 1024.0;
    benchmark::DoNotOptimize(system.get());
    state.PauseTiming();
    system.reset();
    state.ResumeTiming();
  }
  state.counters["first_open_rss_MiB"] = rss_mb;
}
BENCHMARK(BM_OpenWithSoundFont)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlayNewMidi(benchmark::State& state) {
  UseQuietDriver();
  tsuzuri::testing::StoryFolder folder;
  const char16_t* names[] = {u"a.mid", u"b.mid", u"c.mid"};
  folder.Write("a.mid", Piece(0));
  folder.Write("b.mid", Piece(16));
  folder.Write("c.mid", Piece(40));
  std::unique_ptr<AudioSystem> system = AudioSystem::Open(Options{});
  Text last = media::kUnusedChannel;
  std::vector<double> ms;
  size_t i = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    media::PlayChannel(system->Music(), last, u"", names[i++ % 3], media::kModePlay);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    ms.push_back(took.count() * 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["max_ms"] = ms.back();
  state.counters["peak_rss_MiB"] = ResidentKb() / 1024.0;
}
BENCHMARK(BM_PlayNewMidi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace tsuzuri::audio
