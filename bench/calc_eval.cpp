// SPDX-License-Identifier: MIT
// Statements per second through EvalStmt, over the forms of the language:
// plain comparisons and stores, rewriting tails, "=" and "&" tails.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/calc/eval_stmt.h"
#include "core/calc/scan.h"
#include "core/calc/vars.h"

// Counts heap allocations, to show that evaluation makes none once warm.
static std::atomic<long> g_allocations{0};

// None inlined: GCC would then pair a malloc with a free across them and
// warn of a mismatch that is none.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using tsuzuri::Text;
using tsuzuri::calc::EvalStmt;
using tsuzuri::calc::VarIndex;
using tsuzuri::calc::Vars;

// Conditions and calculations as stories write them, closing space included.
const std::vector<Text>& Mix() {
  static const std::vector<Text> mix = {
      u"AB>3 ",     u"AB?3 ",     u"A!0 ",     u"5=AB ",        u"1+CD ",
      u"AB=CD ",    u"AB+1=AB ",  u"AB-1=AB ", u"1+2*3=EF ",    u"AB+1?6 ",
      u"AB>1+2+3 ", u"AB*CD=EF ", u"7/2+1 ",   u"AB&1 ",        u"AB?1&CD?2 ",
      u"-5=GH ",    u"ZZ<100 ",   u"x*3/2=Y ", u"AB+CD+EF=IJ ", u"A?1&B?2 ",
  };
  return mix;
}

Vars StartVars() {
  Vars vars;
  vars[VarIndex(u"AB")] = 4;
  vars[VarIndex(u"CD")] = 2;
  vars[VarIndex(u"A")] = 1;
  return vars;
}

void BM_EvalStmtMix(benchmark::State& state) {
  const auto& mix = Mix();
  Vars vars = StartVars();
  for (const Text& stmt : mix) EvalStmt(stmt, vars);  // grows the reused buffers
  vars = StartVars();
  size_t i = 0;
  const long allocations_before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(EvalStmt(mix[i], vars));
    if (++i == mix.size()) {
      i = 0;
      vars = StartVars();  // keeps the values from drifting towards overflow
    }
  }
  state.counters["allocs/stmt"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - allocations_before) /
                         static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalStmtMix);

void BM_EvalStmtForm(benchmark::State& state) {
  const Text& stmt = Mix()[state.range(0)];
  Vars vars = StartVars();
  for (auto _ : state) {
    vars[VarIndex(u"AB")] = 4;
    benchmark::DoNotOptimize(EvalStmt(stmt, vars));
  }
  state.SetLabel(tsuzuri::ToUtf8(stmt));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalStmtForm)->DenseRange(0, 19);

}  // namespace
