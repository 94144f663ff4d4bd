// SPDX-License-Identifier: MIT
#include "core/calc/eval_stmt.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "core/calc/messages.h"
#include "core/calc/scan.h"
#include "core/calc/statement.h"
#include "core/error.h"

// The language evaluates a statement with a tail by calling itself on a
// rewritten or shortened text, with no limit on depth. Here those calls are
// frames on a heap stack instead of the C++ stack, so a long statement costs
// memory, never a crash. Rewritten texts live in reused buffers: no heap
// allocation once the buffers have grown to the statements in use.

namespace tsuzuri::calc {

namespace {

// What a statement still does once the statement it handed on has yielded.
enum class Resume : uint8_t {
  kStore,        // yields the inner result (a rewriting)
  kAddTail,      // "=" with tail: left + inner result
  kCompareTail,  // "!", "<", ">" with tail: left compared with inner result
  kBothFirst,    // "&" with tail: compare, then evaluate the second text
};

struct Frame {
  Resume resume = Resume::kStore;
  Op op = Op::kEqual;
  int32_t left = 0;
  int target = kNoTarget;
  int pinned = -1;    // the highest buffer this frame or any below keeps alive
  TextView text;      // kAddTail: its statement; kBothFirst: the text after the stop
  char16_t stop = 0;  // kBothFirst: the stop character
};

// Buffers that have held a longer text are released before the next statement.
constexpr size_t kKeptChars = 1 << 16;

class Workspace {
 public:
  int32_t Run(TextView stmt, Vars& vars);

 private:
  void Reset(TextView stmt);
  void HandOn(const Statement& s);
  void HandOnBoth(const Statement& s);
  bool Unwind(Vars& vars, int32_t& value);
  void Push(Frame frame, bool pin_current);
  void Build(int32_t head, TextView a, TextView b, TextView c);
  int Pinned() const { return frames_.empty() ? -1 : frames_.back().pinned; }

  std::vector<Frame> frames_;
  std::deque<Text> buffers_;  // a deque: growing it never moves a buffer
  Text scratch_;
  TextView current_;
  int current_buffer_ = -1;  // -1: the caller's text
  bool oversized_ = false;   // a text built since Reset exceeded kKeptChars
};

int32_t Store(Vars& vars, int target, int32_t value) {
  if (target == kNoTarget) return value;
  vars[target] = value;
  return 0;
}

void AppendDecimal(Text& out, int32_t value) {
  char16_t digits[12];
  char16_t* end = digits + sizeof digits / sizeof digits[0];
  char16_t* p = end;
  int64_t magnitude = value < 0 ? -int64_t{value} : value;
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  out.append(p, end);
}

void Workspace::Reset(TextView stmt) {
  // Let one huge statement's buffers go rather than keep them for good.
  if (oversized_ || buffers_.size() > 64) {
    buffers_.clear();
    scratch_ = Text();
    oversized_ = false;
  }
  if (frames_.capacity() > 4096) frames_ = std::vector<Frame>();
  frames_.clear();
  current_ = stmt;
  current_buffer_ = -1;
}

void Workspace::Push(Frame frame, bool pin_current) {
  frame.pinned = std::max(Pinned(), pin_current ? current_buffer_ : -1);
  frames_.push_back(frame);
}

// Makes head's decimal text followed by a, b and c the current statement. The
// parts may lie in the current text; every buffer above the pinned ones is
// free once this text replaces the current one.
void Workspace::Build(int32_t head, TextView a, TextView b, TextView c) {
  scratch_.clear();
  AppendDecimal(scratch_, head);
  scratch_.append(a);
  scratch_.append(b);
  scratch_.append(c);
  oversized_ = oversized_ || scratch_.size() > kKeptChars;
  const int slot = Pinned() + 1;
  if (static_cast<size_t>(slot) >= buffers_.size()) buffers_.emplace_back();
  buffers_[slot].swap(scratch_);
  current_ = buffers_[slot];
  current_buffer_ = slot;
}

void Workspace::HandOn(const Statement& s) {
  const TextView joiner(&s.joiner, 1);
  switch (s.op) {
    case Op::kEqual:
      Push({Resume::kAddTail, s.op, s.left, s.target, -1, current_, 0}, true);
      current_ = s.tail;
      return;
    case Op::kNotEqual:
    case Op::kLess:
    case Op::kGreater:
      Push({Resume::kCompareTail, s.op, s.left, s.target, -1, {}, 0}, false);
      current_ = s.tail;
      return;
    case Op::kBoth:
      HandOnBoth(s);
      return;
    default:
      const int32_t value = Operate(s.op, s.left, s.right, current_);
      if (s.target != kNoTarget) Push({Resume::kStore, s.op, 0, s.target, -1, {}, 0}, false);
      Build(value, joiner, s.tail, {});
      return;
  }
}

// "&" with tail: the segment of the tail up to the first character below the
// arithmetic operators is evaluated against the second operand first.
void Workspace::HandOnBoth(const Statement& s) {
  const TextView tail = s.tail;
  size_t stop = 1;  // the search never stops at the tail's first character
  while (stop < tail.size() && CharClassOf(tail[stop]) >= 100) ++stop;
  if (stop >= tail.size()) throw FatalError(QuotedReport(kInvalidCallMessage, current_));
  Push({Resume::kBothFirst, s.op, s.left, s.target, -1, tail.substr(stop + 1), tail[stop]}, true);
  Build(s.right, TextView(&s.joiner, 1), tail.substr(0, stop), u" ");
}

// Finishes the frames on value; true when one of them handed on a new text.
bool Workspace::Unwind(Vars& vars, int32_t& value) {
  while (!frames_.empty()) {
    const Frame f = frames_.back();
    frames_.pop_back();
    switch (f.resume) {
      case Resume::kStore:
        break;
      case Resume::kAddTail:
        value = Operate(Op::kAdd, f.left, value, f.text);
        break;
      case Resume::kCompareTail:
        value = Operate(f.op, f.left, value, {});
        break;
      case Resume::kBothFirst: {
        const TextView link = f.stop == u' ' ? TextView(u"+0 ") : TextView(&f.stop, 1);
        if (f.target != kNoTarget) Push({Resume::kStore, f.op, 0, f.target, -1, {}, 0}, false);
        Build(f.left == value ? -1 : 0, link, f.text, {});
        return true;
      }
    }
    value = Store(vars, f.target, value);
  }
  return false;
}

int32_t Workspace::Run(TextView stmt, Vars& vars) {
  Reset(stmt);
  for (;;) {
    const Statement s = ScanStatement(current_, vars);
    if (s.op == Op::kDivide && s.right == 0) {
      throw FatalError(QuotedReport(kDivisionByZero, current_));
    }
    if (s.HasTail()) {
      HandOn(s);
      continue;
    }
    int32_t value = Store(vars, s.target, Operate(s.op, s.left, s.right, current_));
    if (!Unwind(vars, value)) return value;
  }
}

}  // namespace

int32_t EvalStmt(TextView stmt, Vars& vars) {
  thread_local Workspace workspace;
  return workspace.Run(stmt, vars);
}

}  // namespace tsuzuri::calc
