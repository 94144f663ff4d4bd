// SPDX-License-Identifier: MIT
// Memory of the reader's page history and read text after 1,000 pages: the
// bytes they hold on the heap (the C library's count of bytes in use), under a data limit so that a
// runaway shows as a failure.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "reader/page_history.h"
#include "reader/read_text.h"

namespace {

// The heap's bytes in use, as the C library counts them.
int64_t HeapBytes() { return int64_t(mallinfo2().uordblks); }

constexpr int kPages = 1000;
constexpr rlim_t kDataLimit = 512u << 20;

// A page as long as a full window of text: 8 lines of 20 characters.
tsuzuri::Text PageText(int n) {
  tsuzuri::Text page;
  for (int line = 0; line < 8; ++line) {
    page += tsuzuri::Text(19, char16_t(u'あ' + (n + line) % 80));
    page += u'\n';
  }
  return page + tsuzuri::FromUtf8(std::to_string(n));
}

void ReaderMemoryAfterPages(benchmark::State& state) {
  struct rlimit limit {
    kDataLimit, kDataLimit
  };
  setrlimit(RLIMIT_DATA, &limit);
  int64_t history_bytes = 0;
  int64_t read_bytes = 0;
  int64_t text_bytes = 0;  // the pages' characters alone, the floor of any history
  for (int n = 0; n < kPages; ++n) text_bytes += int64_t(PageText(n).size() * sizeof(char16_t));
  for (auto _ : state) {
    const int64_t start = HeapBytes();
    auto history = std::make_unique<tsuzuri::reader::PageHistory>();
    for (int n = 0; n < kPages; ++n) {
      history->Shown(PageText(n));
      history->Cleared();
    }
    history_bytes = HeapBytes() - start;
    auto read = std::make_unique<tsuzuri::reader::ReadText>("/stories/bench/msg.txt");
    for (int n = 0; n < kPages; ++n)
      read->MarkRead(tsuzuri::reader::KeyOfPage(int16_t(1 + n / 10), PageText(n)));
    read_bytes = HeapBytes() - start - history_bytes;
    benchmark::DoNotOptimize(history.get());
    benchmark::DoNotOptimize(read.get());
  }
  state.counters["history_bytes"] = double(history_bytes);
  state.counters["read_text_bytes"] = double(read_bytes);
  state.counters["page_text_bytes"] = double(text_bytes);
  state.counters["total_bytes"] = double(history_bytes + read_bytes);
}
BENCHMARK(ReaderMemoryAfterPages)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
