#include "kit/lint_stmt.h"

#include <cstdint>
#include <limits>

#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/error.h"

namespace tsuzuri::kit {

namespace {

using calc::CharClassOf;
constexpr int kLetter = calc::kClassLetter;
constexpr int kDigit = calc::kClassDigit;
constexpr int kOther = calc::kClassOther;

// The name errors' texts end in the "<" that opens their quote; Quote adds its own.
TextView WithoutOpenQuote(TextView message) { return message.substr(0, message.size() - 1); }

// A value the statement computes: known when it comes from numbers alone.
struct Value {
  bool known = false;
  int64_t v = 0;
};

struct Failed {
  std::string report;
};

std::string Quote(TextView message, TextView text) {
  return ToUtf8(message) + " <" + ToUtf8(text) + ">";
}

class Simulator {
 public:
  StmtFacts facts;

  // first_unknown: t is a rewritten text whose leading number stands in for
  // a value the variables decide.
  Value Eval(TextView t, int depth, bool first_unknown = false) {
    FirstUnknown scope(unknown_first_, first_unknown);
    int first = ClassAt(t, 0);
    if (first == kOther) Fail(calc::kBadStart, t);
    Value left;
    if (first == kLetter) {
      Name(t);
    } else {
      left = Number(t);
      if (first_unknown) left.known = false;
    }
    size_t i = 1;
    while (ClassAt(t, i) > 200) ++i;
    int op = ClassAt(t, i);
    if (op == kOther) Fail(calc::kNoOperator, t);
    size_t j = i + 1;
    int after = ClassAt(t, j);
    if (after >= 0 && after <= 200) Fail(calc::kDoubleOperator, t);
    if (after == kOther) Fail(calc::kBadOperand, t);
    TextView second = t.substr(j);
    Value right;
    bool target = after == kLetter;
    std::string target_name;
    if (target) {
      target_name = Name(second);
    } else {
      right = Number(second);
    }
    size_t k = j;
    while (ClassAt(t, k) > 200) ++k;
    bool has_tail = t[k] != u' ';
    char16_t joiner = t[k];
    TextView tail = has_tail ? t.substr(k + 1) : TextView();
    if (op == 103 && right.known && right.v == 0) Fail(calc::kDivisionByZero, t);
    Value result =
        has_tail ? WithTail(op, left, right, joiner, tail, t, depth) : Plain(op, left, right, t);
    if (!target) return result;
    facts.stores = true;
    if (depth == 0) {
      facts.yields_zero_by_store = true;
      facts.first_target = target_name;
    }
    return Value{true, 0};
  }

 private:
  // Sets the flag for one call of Eval and puts the caller's back after it.
  class FirstUnknown {
   public:
    FirstUnknown(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FirstUnknown() { flag_ = saved_; }
    FirstUnknown(const FirstUnknown&) = delete;
    FirstUnknown& operator=(const FirstUnknown&) = delete;

   private:
    bool& flag_;
    bool saved_;
  };

  // A rewritten text quoted with "…" for the value that the variables decide.
  [[noreturn]] void Fail(TextView message, TextView t) {
    if (!unknown_first_) throw Failed{Quote(message, t)};
    size_t digits = t.size() > 0 && t[0] == u'-' ? 1 : 0;
    while (digits < t.size() && CharClassOf(t[digits]) == kDigit) ++digits;
    throw Failed{Quote(message, u"…" + Text(t.substr(digits)))};
  }

  bool unknown_first_ = false;

  // Reading past the end is the player's invalid-call report, quoting the
  // statement of the call that reads (quoted, when t is a part of it).
  int ClassAt(TextView t, size_t i, TextView quoted = {}) {
    if (i >= t.size()) Fail(kInvalidCallMessage, quoted.empty() ? t : quoted);
    return CharClassOf(t[i]);
  }

  // The upper-case name at the start of t, or the player's name error.
  std::string Name(TextView t) {
    std::string name(1, static_cast<char>(t[0] & ~0x20));
    if (t.size() < 2 || t[1] == u' ') return name;
    int second = CharClassOf(t[1]);
    if (second == kLetter) return name + static_cast<char>(t[1] & ~0x20);
    if (second == kOther) Fail(WithoutOpenQuote(calc::kBadNameSecond), t);
    return name;
  }

  Value Number(TextView t) {
    size_t i = !t.empty() && t[0] == u'-' ? 1 : 0;
    int64_t v = 0;
    for (; i < t.size() && CharClassOf(t[i]) == kDigit; ++i) {
      v = v * 10 + (t[i] - u'0');
      if (v > std::numeric_limits<int32_t>::max()) Fail(kOverflowMessage, t);
    }
    return Value{true, !t.empty() && t[0] == u'-' ? -v : v};
  }

  Value Checked(int64_t v, TextView t) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      Fail(kOverflowMessage, t);
    }
    return Value{true, v};
  }

  static int64_t RoundedQuotient(int64_t a, int64_t b) {
    int64_t q = a / b;
    int64_t r = a % b;
    int64_t twice = 2 * (r < 0 ? -r : r);
    int64_t mag = b < 0 ? -b : b;
    int64_t step = (a < 0) != (b < 0) ? -1 : 1;
    if (twice > mag || (twice == mag && q % 2 != 0)) q += step;
    return q;
  }

  static Value Truth(bool known, bool holds) { return Value{known, holds ? -1 : 0}; }

  Value Plain(int op, Value l, Value r, TextView t) {
    bool known = l.known && r.known;
    switch (op) {
      case 0:
        return l;
      case 1:
        return Truth(known, l.v != r.v);
      case 2:
        return Truth(known, l.v < r.v);
      case 3:
        return Truth(known, l.v > r.v);
      case 4:
        return Truth(known, l.v == r.v);
      case 5:
        return Truth(known, l.v == r.v && l.v != 0);
      default:
        break;
    }
    if (!known) return Value{};
    switch (op) {
      case 100:
        return Checked(l.v + r.v, t);
      case 101:
        return Checked(l.v - r.v, t);
      case 102:
        return Checked(l.v * r.v, t);
      default:
        return Checked(RoundedQuotient(l.v, r.v), t);
    }
  }

  // An unknown value is written as 0: its digits and sign never change how
  // the rewritten text parses.
  static Text ValueText(Value v) { return v.known ? DecimalText(v.v) : Text(u"0"); }

  Value Rewrite(Value x, char16_t joiner, TextView tail, int depth) {
    Text next = ValueText(x);
    next += joiner;
    next += tail;
    return Eval(next, depth + 1, !x.known);
  }

  Value WithTail(int op, Value l, Value r, char16_t joiner, TextView tail, TextView t, int depth) {
    if (op >= 0 && op <= 3) {
      Value v = Eval(tail, depth + 1);
      bool known = l.known && v.known;
      switch (op) {
        case 0:
          return known ? Checked(l.v + v.v, t) : Value{};
        case 1:
          return Truth(known, l.v != v.v);
        case 2:
          return Truth(known, l.v < v.v);
        default:
          return Truth(known, l.v > v.v);
      }
    }
    if (op == 5) return AndTail(l, r, joiner, tail, t, depth);
    return Rewrite(Plain(op, l, r, t), joiner, tail, depth);
  }

  Value AndTail(Value l, Value r, char16_t joiner, TextView tail, TextView t, int depth) {
    size_t stop = 1;
    while (ClassAt(tail, stop, t) >= 100) ++stop;
    Text first = ValueText(r);
    first += joiner;
    first += tail.substr(0, stop);
    first += u' ';
    Value v = Eval(first, depth + 1, !r.known);
    Value truth = Truth(l.known && v.known, l.v == v.v);
    Text rest = ValueText(truth);
    if (tail[stop] == u' ') {
      rest += u"+0 ";
    } else {
      rest += tail[stop];
    }
    rest += tail.substr(stop + 1);
    return Eval(rest, depth + 1, !truth.known);
  }
};

}  // namespace

StmtFacts CheckStatement(TextView stmt) {
  Simulator sim;
  try {
    Value v = sim.Eval(stmt, 0);
    if (v.known) sim.facts.result = v.v;
  } catch (const Failed& failed) {
    sim.facts.failure = failed.report;
  }
  return sim.facts;
}

}  // namespace tsuzuri::kit
