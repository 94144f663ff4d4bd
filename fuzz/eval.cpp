// SPDX-License-Identifier: MIT
// EvalStmt on fuzzed statements over a table with fuzzed values. Input: a
// count byte, then that many (2-byte cell, 4-byte value) pairs, then the
// statement as CP932 bytes. FatalError is the expected end of a bad
// statement; anything else that escapes is a finding. A plain second
// evaluator (eval_reference.h) must agree on the value, the cells stored and
// the box.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/calc/eval_stmt.h"
#include "core/error.h"
#include "core/store/codepage.h"
#include "eval_reference.h"

namespace {

// Sets the cells the input names; returns the bytes it used.
size_t FillVars(const uint8_t* data, size_t size, tsuzuri::calc::Vars& vars) {
  if (size == 0) return 0;
  size_t count = data[0] % 16;
  size_t pos = 1;
  for (size_t i = 0; i < count && pos + 6 <= size; ++i, pos += 6) {
    int cell = (data[pos] | data[pos + 1] << 8) % tsuzuri::calc::kVarCells;
    int32_t value;
    std::memcpy(&value, data + pos + 2, sizeof value);
    vars[cell] = value;
  }
  return pos;
}

}  // namespace

namespace {

namespace reference = tsuzuri::fuzz::reference;
using tsuzuri::Text;

// The reference recurses once per operator: keep its depth modest.
constexpr size_t kMaxCompared = 1500;

[[noreturn]] void Finding(const char* what, const Text& stmt) {
  std::fprintf(stderr, "fuzz finding: %s\nstatement: %s\n", what, tsuzuri::ToUtf8(stmt).c_str());
  std::abort();
}

bool StartsWith(const Text& text, const char16_t* prefix) { return text.starts_with(prefix); }

void Compare(const Text& stmt, const tsuzuri::calc::Vars& start) {
  tsuzuri::calc::Vars real_vars = start;
  tsuzuri::calc::Vars ref_vars = start;
  std::optional<int32_t> real_value;
  Text real_box;
  try {
    real_value = tsuzuri::calc::EvalStmt(stmt, real_vars);
  } catch (const tsuzuri::FatalError& error) {
    real_box = error.BoxText();
  }
  try {
    int32_t value = reference::Eval(stmt, ref_vars);
    if (!real_value) Finding("EvalStmt fails where the reference yields a value", stmt);
    if (*real_value != value) Finding("EvalStmt and the reference yield different values", stmt);
    if (real_vars.cells != ref_vars.cells)
      Finding("EvalStmt and the reference store differently", stmt);
  } catch (const reference::Stop& stop) {
    if (real_value) Finding("EvalStmt yields a value where the reference fails", stmt);
    bool same = stop.kind == reference::Stop::kScript ? real_box == stop.box
                : stop.kind == reference::Stop::kOverflow
                    ? StartsWith(real_box, tsuzuri::kOverflowMessage)
                    : StartsWith(real_box, tsuzuri::kInvalidCallMessage);
    if (!same) Finding("EvalStmt and the reference report different errors", stmt);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsuzuri::calc::Vars vars;
  size_t used = FillVars(data, size, vars);
  const tsuzuri::calc::Vars start = vars;
  std::string_view bytes(reinterpret_cast<const char*>(data) + used, size - used);
  tsuzuri::Text stmt = tsuzuri::store::DecodeCp932(bytes);
  try {
    tsuzuri::calc::EvalStmt(stmt, vars);
  } catch (const tsuzuri::FatalError&) {
  }
  if (stmt.size() <= kMaxCompared) Compare(stmt, start);
  return 0;
}
