// SPDX-License-Identifier: MIT
// RunText over plain text, and a page that grows without a clear.
#include <benchmark/benchmark.h>

#include "core/runner/env.h"
#include "core/runner/run_text.h"
#include "quiet_host.h"

namespace {

using namespace tsuzuri;

class NoRecords : public store::RecordSource {
 public:
  Text ReadRec(const std::string&, int16_t) override { return {}; }
};

struct Core {
  bench::QuietHost host;
  NoRecords records;
  Globals globals;
  runner::Page page;
  calc::Vars vars;
  choice::ChoiceState choice;
  bool watch_shown = false;
  runner::Env env{host, records, globals, page, vars, choice, watch_shown};
};

// Half-width and full-width characters with a line break now and then.
Text PlainText(size_t chars) {
  const Text line = u"森を出た。The path runs north.\\n";
  Text text;
  while (text.size() < chars) text += line;
  text.resize(chars);
  return text;
}

// Characters per second over a text of plain characters, a fresh page each time.
void BM_RunTextPlain(benchmark::State& state) {
  Core core;
  const Text text = PlainText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    core.page.MSG.clear();
    runner::RunText(core.env, text);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * 2));
}
BENCHMARK(BM_RunTextPlain)->Arg(4 << 10)->Arg(256 << 10)->Arg(4 << 20);

// One page run as many short pages, each appended to the last, up to n
// characters without a clear: the whole should stay linear in n.
void BM_PageGrowsWithoutClear(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  const Text page_text = PlainText(256);
  for (auto _ : state) {
    Core core;
    for (size_t shown = 0; shown < n; shown += page_text.size()) {
      runner::RunText(core.env, page_text);
    }
    benchmark::DoNotOptimize(core.page.MSG.size());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PageGrowsWithoutClear)
    ->RangeMultiplier(4)
    ->Range(16 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

}  // namespace
