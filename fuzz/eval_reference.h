// SPDX-License-Identifier: MIT
#pragma once
// A second evaluator of the calculation language, written as plainly as the
// rules read: recursive, with its own scanners. The eval target runs both on
// every input and compares what they yield, store and report. Slow and
// simple on purpose; only the box texts come from the real code.

#include <cstdint>
#include <string>

#include "core/calc/messages.h"
#include "core/calc/vars.h"
#include "core/error.h"
#include "core/text.h"

namespace tsuzuri::fuzz::reference {

// What ends a statement, kept apart from FatalError so a mismatch in the
// real code cannot hide behind a shared helper.
struct Stop {
  enum Kind { kScript, kOverflow, kInvalidCall } kind;
  Text box;  // kScript: the whole box text
};

inline int Class(char16_t c) {
  switch (c) {
    case u'=':
      return 0;
    case u'!':
      return 1;
    case u'<':
      return 2;
    case u'>':
      return 3;
    case u'?':
      return 4;
    case u'&':
      return 5;
    case u'+':
      return 100;
    case u'-':
      return 101;
    case u'*':
      return 102;
    case u'/':
      return 103;
    default:
      break;
  }
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return 999;
  if (c >= u'0' && c <= u'9') return 998;
  return -1;
}

// The class of the character at 0-based index i; past the end is an invalid call.
inline int ClassAt(const Text& t, size_t i) {
  if (i >= t.size()) throw Stop{Stop::kInvalidCall, {}};
  return Class(t[i]);
}

inline int Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

inline int VarIndex(const Text& t) {
  if (t.empty()) throw Stop{Stop::kInvalidCall, {}};
  if (Class(t[0]) != 999) throw Stop{Stop::kScript, Text(calc::kBadNameFirst) + t + u">"};
  int c1 = Upper(t[0]) - u'A';
  if (t.size() == 1 || t[1] == u' ') return 676 + c1;
  if (Class(t[1]) == 999) return 26 * c1 + (Upper(t[1]) - u'A');
  if (Class(t[1]) != -1) return 676 + c1;
  throw Stop{Stop::kScript, Text(calc::kBadNameSecond) + t + u">"};
}

inline int32_t ParseNum(const Text& t) {
  size_t i = !t.empty() && t[0] == u'-' ? 1 : 0;
  bool negative = i == 1;
  int64_t value = 0;
  for (; i < t.size() && Class(t[i]) == 998; ++i) {
    value = value * 10 + (t[i] - u'0');
    if (value > INT32_MAX) throw Stop{Stop::kOverflow, {}};
  }
  return static_cast<int32_t>(negative ? -value : value);
}

inline int32_t Fit(int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) throw Stop{Stop::kOverflow, {}};
  return static_cast<int32_t>(v);
}

inline Text Dec(int64_t v) { return DecimalText(v); }

inline int64_t RoundedQuotient(int64_t l, int64_t r) {
  // Exact: compare twice the remainder with the divisor, halves to even.
  int64_t q = l / r;
  int64_t rem = l % r;
  int64_t twice = 2 * (rem < 0 ? -rem : rem);
  int64_t mag = r < 0 ? -r : r;
  if (twice > mag || (twice == mag && q % 2 != 0)) q += ((l < 0) != (r < 0)) ? -1 : 1;
  return q;
}

inline Stop Quoted(const char16_t* message, const Text& t) {
  return Stop{Stop::kScript, QuotedReport(message, t)};
}

inline int32_t Eval(const Text& t, calc::Vars& vars) {
  if (t.empty()) throw Stop{Stop::kInvalidCall, {}};
  int first = Class(t[0]);
  if (first == -1) throw Quoted(calc::kBadStart, t);
  int32_t l = first == 999 ? vars[VarIndex(t)] : ParseNum(t);

  size_t op_at = 1;
  while (ClassAt(t, op_at) > 200) ++op_at;
  int op = Class(t[op_at]);
  if (op == -1) throw Quoted(calc::kNoOperator, t);
  size_t r_at = op_at + 1;
  int r_class = ClassAt(t, r_at);
  if (r_class >= 0 && r_class <= 200) throw Quoted(calc::kDoubleOperator, t);
  if (r_class == -1) throw Quoted(calc::kBadOperand, t);
  Text u = t.substr(r_at);
  int target = -1;
  int32_t r;
  if (r_class == 999) {
    target = VarIndex(u);
    r = vars[target];
  } else {
    r = ParseNum(u);
  }
  size_t end_at = r_at;
  while (ClassAt(t, end_at) >= 200) ++end_at;
  bool has_tail = t[end_at] != u' ';
  char16_t joiner = t[end_at];
  Text tail = has_tail ? t.substr(end_at + 1) : Text();
  if (op == 103 && r == 0) throw Quoted(calc::kDivisionByZero, t);

  auto rewrite = [&](int64_t x) { return Eval(Dec(x) + joiner + tail, vars); };
  int64_t result = 0;
  switch (op) {
    case 0:
      result = has_tail ? Fit(int64_t{l} + Eval(tail, vars)) : l;
      break;
    case 1:
      result = (l != (has_tail ? Eval(tail, vars) : r)) ? -1 : 0;
      break;
    case 2:
      result = (l < (has_tail ? Eval(tail, vars) : r)) ? -1 : 0;
      break;
    case 3:
      result = (l > (has_tail ? Eval(tail, vars) : r)) ? -1 : 0;
      break;
    case 4:
      result = has_tail ? rewrite(l == r ? -1 : 0) : (l == r ? -1 : 0);
      break;
    case 5:
      if (!has_tail) {
        result = (l == r && l != 0) ? -1 : 0;
      } else {
        size_t stop = 1;
        while (ClassAt(tail, stop) >= 100) ++stop;
        Text segment = tail.substr(0, stop);
        int32_t v = Eval(Dec(r) + joiner + segment + u" ", vars);
        int32_t truth = l == v ? -1 : 0;
        Text link = tail[stop] == u' ' ? Text(u"+0 ") : Text(1, tail[stop]);
        result = Eval(Dec(truth) + link + tail.substr(stop + 1), vars);
      }
      break;
    case 100:
      result = Fit(int64_t{l} + r);
      break;
    case 101:
      result = Fit(int64_t{l} - r);
      break;
    case 102:
      result = Fit(int64_t{l} * r);
      break;
    case 103:
      result = Fit(RoundedQuotient(l, r));
      break;
  }
  if (op >= 100 && has_tail) result = rewrite(result);
  if (target >= 0) {
    vars[target] = static_cast<int32_t>(result);
    return 0;
  }
  return static_cast<int32_t>(result);
}

}  // namespace tsuzuri::fuzz::reference
