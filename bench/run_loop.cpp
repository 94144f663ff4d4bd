// SPDX-License-Identifier: MIT
// A story that loops 100,000 times (a calculation, a conditional and a jump back
// to its own record, read anew each time) against the bare file reads under it:
// 100,000 open + pread + close of that record, and the player's held records. run_bench.sh times
// the same loop through the tsuzuri-cli process.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "kit/inotify_watch.h"
#include "quiet_host.h"

namespace {

namespace fs = std::filesystem;
using namespace tsuzuri;
using bench::Ended;
using bench::QuietHost;

constexpr int kIterations = 100000;
constexpr char16_t kLoopRecord[] = u"\\[1+AA]\\!AA?100000,\\E,\\#1,";

// A story folder made once for the whole program.
const fs::path& StoryDir() {
  static const fs::path dir = [] {
    std::string templ = (fs::temp_directory_path() / "tsuzuri-bench-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    store::WriteRec((fs::path(templ) / "msg.txt").string(), kLoopRecord, 1);
    return fs::path(templ);
  }();
  return dir;
}

void BareOpenPreadClose(benchmark::State& state) {
  const std::string path = (StoryDir() / "msg.txt").string();
  char buffer[store::kRecLen];
  for (auto _ : state) {
    for (int i = 0; i < kIterations; ++i) {
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      benchmark::DoNotOptimize(::pread(fd, buffer, sizeof buffer, 0));
      ::close(fd);
    }
  }
}
BENCHMARK(BareOpenPreadClose)->Unit(benchmark::kMillisecond);

void ReadRec(benchmark::State& state) {
  const std::string path = (StoryDir() / "msg.txt").string();
  for (auto _ : state) {
    for (int i = 0; i < kIterations; ++i) benchmark::DoNotOptimize(store::ReadRec(path, 1));
  }
}
BENCHMARK(ReadRec)->Unit(benchmark::kMillisecond);

// The player's records: the file held in memory, inotify asked once a millisecond.
void HeldReadRec(benchmark::State& state) {
  const std::string path = (StoryDir() / "msg.txt").string();
  store::FileRecords records(kit::MakeInotifyWatch());
  for (auto _ : state) {
    for (int i = 0; i < kIterations; ++i) benchmark::DoNotOptimize(records.ReadRec(path, 1));
  }
}
BENCHMARK(HeldReadRec)->Unit(benchmark::kMillisecond);

// The player's own loop, in process: what the process adds is start-up.
void LoopStory(benchmark::State& state) {
  fs::path here = fs::current_path();
  fs::current_path(StoryDir());
  for (auto _ : state) {
    QuietHost host;
    store::FileRecords records(kit::MakeInotifyWatch());
    shell::Player player(host, records);
    try {
      player.OnMainLoad();
      state.SkipWithError("the loop did not end");
    } catch (const Ended&) {
    }
  }
  fs::current_path(here);
}
BENCHMARK(LoopStory)->Unit(benchmark::kMillisecond);

}  // namespace
