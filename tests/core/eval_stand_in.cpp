// Built only while the evaluator has no source yet: statements without a
// tail, enough for the runner's and the choice menu's tests.
#include "core/calc/eval_stmt.h"
#include "core/calc/scan.h"

namespace tsuzuri::calc {

namespace {

bool IsWord(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

int32_t EvalStmt(TextView stmt, Vars& vars) {
  bool first_var = !stmt.empty() && !(stmt[0] >= u'0' && stmt[0] <= u'9') && stmt[0] != u'-';
  int32_t l = first_var ? vars[VarIndex(stmt)] : ParseNum(stmt);
  size_t op = 1;
  while (op < stmt.size() && IsWord(stmt[op])) ++op;
  TextView second = stmt.substr(op + 1);
  bool target = !second.empty() && !(second[0] >= u'0' && second[0] <= u'9');
  int32_t r = target ? vars[VarIndex(second)] : ParseNum(second);
  int32_t result = 0;
  switch (stmt[op]) {
    case u'=':
      result = l;
      break;
    case u'?':
      result = l == r ? -1 : 0;
      break;
    case u'!':
      result = l != r ? -1 : 0;
      break;
    case u'<':
      result = l < r ? -1 : 0;
      break;
    case u'>':
      result = l > r ? -1 : 0;
      break;
    case u'+':
      result = l + r;
      break;
    case u'-':
      result = l - r;
      break;
    default:
      break;
  }
  if (!target) return result;
  vars[VarIndex(second)] = result;
  return 0;
}

}  // namespace tsuzuri::calc
