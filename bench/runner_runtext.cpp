// RunText over plain text, and a page that grows without a clear.
#include <benchmark/benchmark.h>

#include "core/runner/env.h"
#include "core/runner/run_text.h"

namespace {

using namespace tsuzuri;

class NullDevice : public platform::Device {
 public:
  void SetFileName(const Text&) override {}
  void SendCommand(const Text&) override {}
  void SetFrom(int16_t) override {}
  void SetTo(int32_t) override {}
  void SetNotify(bool) override {}
  int32_t MediaLength() override { return 0; }
};

// Draws nothing; the runner's own work is what is measured.
class NullHost : public platform::Host {
 public:
  void ShowPage(const Text&) override {}
  void Refresh(const Text& caption, const Text&) override {
    benchmark::DoNotOptimize(caption.data());
  }
  void SetPendingVisible(bool) override {}
  void SetNextPageVisible(bool) override {}
  platform::Place MainPlace() override { return {}; }
  void PlaceMain(platform::Place) override {}
  void ShowMain() override {}
  platform::Size ScreenSize() override { return {}; }
  void SetBackdropEnabled(bool) override {}
  void HideBackdrop() override {}
  void ShowMessageBox(const Text&) override {}
  [[noreturn]] void EndProgram(platform::ExitWhy, int) override { std::abort(); }
  void LoadChoice() override {}
  void AddChoiceItem(const Text&) override {}
  void ShowChoiceModal() override {}
  int ChoiceSelectedIndex() override { return -1; }
  void OpenChoiceList() override {}
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override {}
  void ShowWatch() override {}
  Text NameBox(int) override { return {}; }
  void SetValueBox(int, const Text&) override {}
  platform::Device& MidiPlay() override { return device_; }
  platform::Device& WavePlay() override { return device_; }
  std::optional<Text> LoadPicture(const Text&) override { return std::nullopt; }

 private:
  NullDevice device_;
};

class NoRecords : public store::RecordSource {
 public:
  Text ReadRec(const std::string&, int16_t) override { return {}; }
};

struct Core {
  NullHost host;
  NoRecords records;
  shell::Globals globals;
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
