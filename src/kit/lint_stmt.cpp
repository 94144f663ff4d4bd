// SPDX-License-Identifier: MIT
#include "kit/lint_stmt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/calc/statement.h"
#include "core/error.h"

namespace tsuzuri::kit {

namespace {

using calc::CharClassOf;
using calc::Op;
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
  std::string hint;
};

constexpr char kRangeHint[] = "numbers and results stay within -2147483648 to 2147483647";

// "<=5" at i in t, as the language writes it ("<6"); nullopt for any other pair.
std::optional<StmtFix> OrEqualFix(TextView t, size_t i) {
  if (i + 2 >= t.size() || t[i + 1] != u'=' || (t[i] != u'<' && t[i] != u'>')) return std::nullopt;
  size_t end = i + 2;
  int64_t n = 0;
  while (end < t.size() && CharClassOf(t[end]) == kDigit && n < 1000000000) {
    n = n * 10 + (t[end++] - u'0');
  }
  if (end == i + 2 || (end < t.size() && CharClassOf(t[end]) == kDigit)) return std::nullopt;
  bool less = t[i] == u'<';
  if (!less && n == 0) return std::nullopt;  // no number after an operator is negative
  if (less && n >= std::numeric_limits<int32_t>::max()) return std::nullopt;
  std::string text = (less ? "<" : ">") + std::to_string(less ? n + 1 : n - 1);
  return StmtFix{i, end - i, text};
}

// "==5", "!=5" or "<>5" at i in t: the one operator meant, "?" or "!", before the number.
std::optional<StmtFix> EqualityFix(TextView t, size_t i) {
  if (i + 2 >= t.size() || CharClassOf(t[i + 2]) != kDigit) return std::nullopt;
  std::u16string pair(t.substr(i, 2));
  if (pair == u"==") return StmtFix{i, 2, "?"};
  if (pair == u"!=" || pair == u"<>" || pair == u"><") return StmtFix{i, 2, "!"};
  return std::nullopt;
}

// "AB=-5" as the whole statement t (with its closing space): "-5=AB", the store it means.
std::optional<StmtFix> NegativeStoreFix(TextView t, size_t i) {
  if (t.substr(i, 2) != u"=-" || t.empty() || t.back() != u' ') return std::nullopt;
  size_t end = i + 2;
  while (end < t.size() && CharClassOf(t[end]) == kDigit) ++end;
  if (end == i + 2 || end + 1 != t.size()) return std::nullopt;
  std::string fixed = "-" + ToUtf8(t.substr(i + 2, end - i - 2)) + "=" + ToUtf8(t.substr(0, i));
  return StmtFix{0, end, fixed};
}

// Two operator characters in a row, the first at i: what the author most
// likely meant, written the way the language has it.
std::string DoubleOperatorHint(TextView t, size_t i) {
  std::string left = ToUtf8(t.substr(0, i));
  std::string pair = ToUtf8(t.substr(i, 2));
  size_t n_at = i + 2;
  size_t n_end = n_at;
  while (n_end < t.size() && CharClassOf(t[n_end]) == kDigit) ++n_end;
  bool number = n_end > n_at;
  int64_t n = 0;
  for (size_t k = n_at; k < n_end && n < 1000000000; ++k) n = n * 10 + (t[k] - u'0');
  std::string digits = ToUtf8(t.substr(n_at, n_end - n_at));
  std::string no = "there is no " + pair + "; ";
  if (pair == "<=" && number) return no + "write " + left + "<" + std::to_string(n + 1);
  if (pair == ">=" && number) return no + "write " + left + ">" + std::to_string(n - 1);
  if (pair == "==" && number) return no + "write " + left + "?" + digits;
  if (pair == "!=" && number) return no + "write " + left + "!" + digits;
  if (pair == "<>" || pair == "><") {
    return no + "\"not equal\" is ! alone: write " + left + "!" + (number ? digits : "5");
  }
  if (pair == "=-" && number) {
    return "a number after an operator is never negative; to store -" + digits + ", write -" +
           digits + "=" + left;
  }
  return "two operators in a row (" + pair + "): write one";
}

std::string Quote(TextView message, TextView text) {
  return ToUtf8(message) + " <" + ToUtf8(text) + ">";
}

class Simulator {
 public:
  StmtFacts facts;

  // first_unknown: t is a rewritten text whose leading number stands in for
  // a value the variables decide. base: the statement's index of t[0], for
  // the characters of t that come from the statement.
  Value Eval(TextView t, int depth, bool first_unknown = false, int64_t base = 0) {
    FirstUnknown scope(unknown_first_, first_unknown);
    const calc::Form form = calc::ReadForm(t);
    if (form.left_named) Use(t, base, true, false);
    const TextView second = t.substr(std::min(form.operand_at, t.size()));
    const int64_t second_at = base + static_cast<int64_t>(form.operand_at);
    if (form.right_named) Use(second, second_at, form.op != Op::kEqual, true);
    if (form.flaw != calc::Flaw::kNone) FailForm(form, t, depth, first_unknown);

    Value left{true, form.left_number};
    if (form.left_named || first_unknown) left.known = false;
    Value right = form.right_named ? Value{} : Value{true, form.right_number};
    const std::string target_name = form.right_named ? Target(form, second_at) : "";
    if (form.op == Op::kDivide && right.known && right.v == 0) {
      Fail(calc::kDivisionByZero, t, "the divisor is 0");
    }
    const int64_t joiner_at = base + static_cast<int64_t>(form.end_at);
    Value result = form.has_tail
                       ? WithTail(form.op, left, right, form.joiner, form.tail, t, depth, joiner_at)
                       : Plain(form.op, left, right, t);
    if (!form.right_named) return result;
    return Stored(depth, target_name);
  }

 private:
  // The name of the variable a statement stores into; the first "&" that
  // stores is remembered with its place.
  std::string Target(const calc::Form& form, int64_t second_at) {
    std::string name = ToUtf8(calc::VarName(form.target));
    if (form.op == Op::kBoth && facts.and_target.empty()) {
      facts.and_target = name;
      facts.and_at = static_cast<size_t>(second_at);
    }
    return name;
  }

  // A statement that stores yields 0, whatever it stored.
  Value Stored(int depth, const std::string& target_name) {
    facts.stores = true;
    if (depth == 0) {
      facts.yields_zero_by_store = true;
      facts.first_target = target_name;
    }
    return Value{true, 0};
  }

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
  [[noreturn]] void Fail(TextView message, TextView t, std::string hint) {
    if (!unknown_first_) throw Failed{Quote(message, t), std::move(hint)};
    size_t digits = t.size() > 0 && t[0] == u'-' ? 1 : 0;
    while (digits < t.size() && CharClassOf(t[digits]) == kDigit) ++digits;
    throw Failed{Quote(message, u"…" + Text(t.substr(digits))), std::move(hint)};
  }

  bool unknown_first_ = false;

  // Records the variable named at the start of t (t[0] is a letter).
  void Use(TextView t, int64_t at, bool read, bool write) {
    NameUse use;
    use.at = static_cast<size_t>(at);
    use.read = read;
    use.write = write;
    use.name += static_cast<char>(t[0] & ~0x20);
    if (t.size() > 1 && CharClassOf(t[1]) == kLetter) use.name += static_cast<char>(t[1] & ~0x20);
    for (size_t i = 0; i < t.size() && CharClassOf(t[i]) > 200; ++i) {
      use.written += static_cast<char>(CharClassOf(t[i]) == kLetter ? t[i] & ~0x20 : t[i]);
    }
    facts.uses.push_back(std::move(use));
  }

  // Reading past the end is the player's invalid-call report, quoting the
  // statement of the call that reads (quoted, when t is a part of it).
  int ClassAt(TextView t, size_t i, TextView quoted = {}) {
    if (i >= t.size()) {
      Fail(kInvalidCallMessage, quoted.empty() ? t : quoted,
           "the statement ends where an operand or an operator is still due");
    }
    return CharClassOf(t[i]);
  }

  // The player's report for the form's flaw, with what it means.
  [[noreturn]] void FailForm(const calc::Form& form, TextView t, int depth, bool first_unknown) {
    const TextView quoted = t.substr(form.flaw_from);
    const size_t i = form.op_at;
    switch (form.flaw) {
      case calc::Flaw::kBadStart:
        Fail(calc::kBadStart, t,
             t[0] == u' ' && depth == 0 ? "the statement is empty: write one, such as 1=AB"
                                        : "a statement starts with a variable or a number");
      case calc::Flaw::kBadName:
        Fail(WithoutOpenQuote(calc::kBadNameSecond), quoted,
             "a variable name is one or two letters, A to ZZ, and is followed by an operator");
      case calc::Flaw::kOverflow:
        Fail(kOverflowMessage, quoted, kRangeHint);
      case calc::Flaw::kNoOperator:
        Fail(calc::kNoOperator, t,
             "an operator (= ! < > ? & + - * /) must follow \"" + ToUtf8(t.substr(0, i)) +
                 "\"; to add 1 to AB, write 1+AB");
      case calc::Flaw::kDoubleOperator:
        if (depth == 0 && !first_unknown) {
          facts.or_equal_fix = OrEqualFix(t, i);
          facts.operator_fix = EqualityFix(t, i);
          if (!facts.operator_fix) facts.operator_fix = NegativeStoreFix(t, i);
        }
        Fail(calc::kDoubleOperator, t, DoubleOperatorHint(t, i));
      case calc::Flaw::kBadOperand:
        Fail(calc::kBadOperand, t, "an operand is missing after " + ToUtf8(t.substr(i, 1)));
      case calc::Flaw::kRunsOff:
      case calc::Flaw::kNone:
        break;
    }
    Fail(kInvalidCallMessage, t, "the statement ends where an operand or an operator is still due");
  }

  Value Checked(int64_t v, TextView t) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      Fail(kOverflowMessage, t, kRangeHint);
    }
    return Value{true, v};
  }

  static Value Truth(bool known, int64_t value) { return Value{known, value}; }

  static bool IsComparison(Op op) { return static_cast<int>(op) <= static_cast<int>(Op::kBoth); }

  Value Plain(Op op, Value l, Value r, TextView t) {
    bool known = l.known && r.known;
    if (op == Op::kEqual) return l;
    if (IsComparison(op)) return Truth(known, calc::ExactValue(op, l.v, r.v));
    if (!known) return Value{};
    return Checked(calc::ExactValue(op, l.v, r.v), t);
  }

  // An unknown value is written as 0: its digits and sign never change how
  // the rewritten text parses.
  static Text ValueText(Value v) { return v.known ? DecimalText(v.v) : Text(u"0"); }

  // joiner_at: the statement's index of the joiner.
  Value Rewrite(Value x, char16_t joiner, TextView tail, int depth, int64_t joiner_at) {
    Text next = ValueText(x);
    int64_t base = joiner_at - static_cast<int64_t>(next.size());
    next += joiner;
    next += tail;
    return Eval(next, depth + 1, !x.known, base);
  }

  // The tail of "=", "!", "<" and ">" is a statement of its own.
  Value WithTail(Op op, Value l, Value r, char16_t joiner, TextView tail, TextView t, int depth,
                 int64_t joiner_at) {
    switch (op) {
      case Op::kEqual:
      case Op::kNotEqual:
      case Op::kLess:
      case Op::kGreater: {
        Value v = Eval(tail, depth + 1, false, joiner_at + 1);
        bool known = l.known && v.known;
        if (op != Op::kEqual) return Truth(known, calc::ExactValue(op, l.v, v.v));
        return known ? Checked(calc::ExactValue(Op::kAdd, l.v, v.v), t) : Value{};
      }
      case Op::kBoth:
        return AndTail(l, r, joiner, tail, t, depth, joiner_at);
      default:
        return Rewrite(Plain(op, l, r, t), joiner, tail, depth, joiner_at);
    }
  }

  Value AndTail(Value l, Value r, char16_t joiner, TextView tail, TextView t, int depth,
                int64_t joiner_at) {
    size_t stop = 1;
    while (ClassAt(tail, stop, t) >= 100) ++stop;
    Text first = ValueText(r);
    int64_t first_base = joiner_at - static_cast<int64_t>(first.size());
    first += joiner;
    first += tail.substr(0, stop);
    first += u' ';
    Value v = Eval(first, depth + 1, !r.known, first_base);
    Value truth = Truth(l.known && v.known, l.v == v.v ? -1 : 0);
    Text rest = ValueText(truth);
    // The characters after the stop keep their place in the statement.
    int64_t rest_from = joiner_at + 1 + static_cast<int64_t>(stop) + 1;
    if (tail[stop] == u' ') {
      rest += u"+0 ";
    } else {
      rest += tail[stop];
    }
    int64_t rest_base = rest_from - static_cast<int64_t>(rest.size());
    rest += tail.substr(stop + 1);
    return Eval(rest, depth + 1, !truth.known, rest_base);
  }
};

// A variable name of one or two ASCII letters.
bool IsVariable(std::u16string_view t) {
  if (t.empty() || t.size() > 2) return false;
  return std::all_of(t.begin(), t.end(), [](char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  });
}

bool IsNumber(std::u16string_view t) {
  if (!t.empty() && t[0] == u'-') t.remove_prefix(1);
  return !t.empty() && t.size() < 10 &&
         std::all_of(t.begin(), t.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// t split at its only operator among ops: left, operator, right.
bool SplitAt(TextView t, std::u16string_view ops, std::u16string_view& left, char16_t& op,
             std::u16string_view& right) {
  while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
  size_t at = t.find_first_of(ops, 1);
  if (at == TextView::npos || t.find_first_of(ops, at + 1) != TextView::npos) return false;
  left = t.substr(0, at);
  op = t[at];
  right = t.substr(at + 1);
  return true;
}

}  // namespace

std::string StoringForm(TextView stmt) {
  std::u16string_view var, number;
  char16_t op = 0;
  if (!SplitAt(stmt, u"+-*", var, op, number) || !IsVariable(var) || !IsNumber(number)) return "";
  if (number[0] == u'-') return "";
  std::string name = ToUtf8(Text(var));
  for (char& c : name) c = static_cast<char>(c & ~0x20);
  std::string n = ToUtf8(Text(number));
  // The first operand may be negative, so taking away is adding its negative.
  if (op == u'-') return "-" + n + "+" + name;
  return n + static_cast<char>(op) + name;
}

std::string ComparingForm(TextView cond) {
  std::u16string_view number, var;
  char16_t op = 0;
  if (!SplitAt(cond, u"<>?!", number, op, var) || !IsNumber(number) || !IsVariable(var)) return "";
  char16_t mirrored = op == u'<' ? u'>' : op == u'>' ? u'<' : op;
  std::string name = ToUtf8(Text(var));
  for (char& c : name) c = static_cast<char>(c & ~0x20);
  return name + static_cast<char>(mirrored) + ToUtf8(Text(number));
}

StmtFacts CheckStatement(TextView stmt) {
  Simulator sim;
  try {
    Value v = sim.Eval(stmt, 0);
    if (v.known) sim.facts.result = v.v;
  } catch (const Failed& failed) {
    sim.facts.failure = failed.report;
    sim.facts.hint = failed.hint;
  }
  return sim.facts;
}

}  // namespace tsuzuri::kit
