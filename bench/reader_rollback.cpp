// SPDX-License-Identifier: MIT
// The rollback history of a long read: going back one page with 1,000 pages
// behind (the history's step and the player's restore), and the bytes the
// history holds after 1,000 pages, by its own count and by the heap's.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "core/shell/player.h"
#include "quiet_host.h"
#include "reader/rollback.h"
#include "support/memory_records.h"

namespace {

using namespace tsuzuri;

constexpr int kPages = 1000;

// Ten records in a ring, each a page of a real story's length that counts
// itself and shows its own picture; one starts music.
testing::MemoryRecords Story() {
  testing::MemoryRecords records;
  for (int16_t n = 1; n <= 10; ++n) {
    Text record =
        u"\\C夜が明けるまで、まだ少し時間があった。窓の外では風が鳴り、遠くで犬が吠えている。";
    record += u"\\[1+AA]\\[AA*3=BB]\\/cg" + DecimalText(n) + u".bmp/";
    if (n == 5) record += u"\\MPbgm.mid/";
    record += u"\\P\\#" + DecimalText(n % 10 + 1);
    records.records[n] = record;
  }
  return records;
}

// Pages a player through kPages stops, keeping each in the history.
struct LongRead {
  bench::QuietHost host;
  testing::MemoryRecords records = Story();
  shell::Player player{host, records};
  reader::Rollback rollback;

  LongRead() {
    player.OnMainLoad();
    rollback.Keep(player.TakeSnapshot());
    for (int i = 1; i < kPages; ++i) {
      player.OnPageButtonClick();
      rollback.Keep(player.TakeSnapshot());
    }
  }
};

void RollbackOnePage(benchmark::State& state) {
  LongRead read;
  for (auto _ : state) {
    std::optional<shell::Snapshot> back = read.rollback.Back(1);
    read.player.Restore(*back);
    state.PauseTiming();
    read.player.OnPageButtonClick();  // forward again the same way
    read.rollback.Keep(read.player.TakeSnapshot());
    state.ResumeTiming();
  }
  state.counters["steps"] = static_cast<double>(read.rollback.Steps());
}
BENCHMARK(RollbackOnePage)->Unit(benchmark::kMicrosecond);

void RollbackBytesAfter1000Pages(benchmark::State& state) {
  size_t counted = 0;
  size_t heap = 0;
  for (auto _ : state) {
    bench::QuietHost host;
    testing::MemoryRecords records = Story();
    shell::Player player(host, records);
    player.OnMainLoad();
    const size_t before = mallinfo2().uordblks;
    auto rollback = std::make_unique<reader::Rollback>();
    rollback->Keep(player.TakeSnapshot());
    for (int i = 1; i < kPages; ++i) {
      player.OnPageButtonClick();
      rollback->Keep(player.TakeSnapshot());
    }
    heap = mallinfo2().uordblks - before;
    counted = rollback->Bytes();
    benchmark::DoNotOptimize(rollback.get());
  }
  state.counters["counted_bytes"] = static_cast<double>(counted);
  state.counters["heap_bytes"] = static_cast<double>(heap);
}
BENCHMARK(RollbackBytesAfter1000Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

// For comparison: the same 1,000 snapshots kept whole.
void WholeSnapshotsAfter1000Pages(benchmark::State& state) {
  size_t heap = 0;
  for (auto _ : state) {
    bench::QuietHost host;
    testing::MemoryRecords records = Story();
    shell::Player player(host, records);
    player.OnMainLoad();
    const size_t before = mallinfo2().uordblks;
    std::vector<shell::Snapshot> kept;
    kept.push_back(player.TakeSnapshot());
    for (int i = 1; i < kPages; ++i) {
      player.OnPageButtonClick();
      kept.push_back(player.TakeSnapshot());
    }
    heap = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(kept.data());
  }
  state.counters["heap_bytes"] = static_cast<double>(heap);
}
BENCHMARK(WholeSnapshotsAfter1000Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
