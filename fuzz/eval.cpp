// EvalStmt on fuzzed statements over a table with fuzzed values. Input: a
// count byte, then that many (2-byte cell, 4-byte value) pairs, then the
// statement as CP932 bytes. FatalError is the expected end of a bad
// statement; anything else that escapes is a finding.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/calc/eval_stmt.h"
#include "core/error.h"
#include "core/store/codepage.h"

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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsuzuri::calc::Vars vars;
  size_t used = FillVars(data, size, vars);
  std::string_view bytes(reinterpret_cast<const char*>(data) + used, size - used);
  tsuzuri::Text stmt = tsuzuri::store::DecodeCp932(bytes);
  try {
    tsuzuri::calc::EvalStmt(stmt, vars);
  } catch (const tsuzuri::FatalError&) {
  }
  return 0;
}
