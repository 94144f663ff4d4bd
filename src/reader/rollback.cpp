// SPDX-License-Identifier: MIT
#include "reader/rollback.h"

#include <algorithm>

namespace tsuzuri::reader {

namespace {

// Keeps the snapshots as a line of steps with the reader at at_. Keep stays, moves on by one, or
// cuts what follows and appends; Back and BackToMark move at_ and rebuild a full snapshot.
// Variables are rebuilt from newest_vars_ by undoing later changes, so the newest step must have
// an empty undo. bytes_ is a running total that each append, cut and drop has to adjust by exactly
// what it stored or freed.
size_t TextBytes(const Text& text) { return text.capacity() * sizeof(char16_t); }

// The fixed cells lie inside sizeof(state) and add only their buffers; items and NoList live on
// the heap, so their Text objects count too.
size_t ChoiceStateBytes(const choice::ChoiceState& state) {
  size_t bytes = sizeof(state);
  for (const Text& cell : state.ChoiceText) bytes += TextBytes(cell);
  for (const Text& cell : state.ChoiceCond) bytes += TextBytes(cell);
  bytes += TextBytes(state.window.FullMSG) + TextBytes(state.window.Work);
  for (const Text& item : state.window.items) bytes += sizeof(Text) + TextBytes(item);
  for (const Text& number : state.window.NoList) bytes += sizeof(Text) + TextBytes(number);
  return bytes;
}

}  // namespace

Rollback::Rollback(size_t max_steps, size_t max_bytes)
    : max_steps_(std::max<size_t>(max_steps, 1)), max_bytes_(max_bytes) {}

void Rollback::Keep(const shell::Snapshot& snapshot, uint64_t mark) {
  if (!steps_.empty()) {
    if (Same(at_, snapshot)) return;
    // The step that already follows keeps its own mark; the one passed in is not used.
    if (at_ + 1 < steps_.size() && Same(at_ + 1, snapshot)) {
      ++at_;
      return;
    }
    CutAfter(at_);
  }
  Append(snapshot, mark);
  while (steps_.size() > 1 && (steps_.size() > max_steps_ || Bytes() > max_bytes_)) DropOldest();
  at_ = steps_.size() - 1;
}

std::optional<shell::Snapshot> Rollback::Back(size_t k) {
  // at_ is unsigned: without this check a larger k would wrap it.
  if (k > StepsBehind()) return std::nullopt;
  at_ -= k;
  return SnapshotAt(at_);
}

std::optional<shell::Snapshot> Rollback::BackToMark(uint64_t mark) {
  // Runs from at_ - 1 down to 0, so the reader's own step is passed over even if its mark matches.
  // With at_ 5 and the mark at step 3, it goes back 2.
  for (size_t i = StepsBehind(); i-- > 0;) {
    if (steps_[i].mark == mark) return Back(at_ - i);
  }
  return std::nullopt;
}

void Rollback::Clear() {
  steps_.clear();
  at_ = 0;
  bytes_ = 0;
}

calc::Vars Rollback::VarsAt(size_t index) const {
  calc::Vars vars = newest_vars_;
  // With 5 steps and index 2 this applies the undo of step 3, then of step 2. The order matters: a
  // cell changed more than once must end with its oldest value. There must be at least one step.
  for (size_t i = steps_.size() - 1; i-- > index;) {
    for (const auto& [cell, value] : steps_[i].undo) vars[cell] = value;
  }
  return vars;
}

shell::Snapshot Rollback::SnapshotAt(size_t index) const {
  const Step& step = steps_[index];
  shell::Snapshot snapshot;
  snapshot.vars = VarsAt(index);
  snapshot.MSG = step.MSG;
  snapshot.TBuf = step.TBuf;
  snapshot.tbuf_visible = step.tbuf_visible;
  snapshot.CurMidi = step.CurMidi;
  snapshot.CurWave = step.CurWave;
  snapshot.watch_shown = step.watch_shown;
  snapshot.record = step.record;
  snapshot.picture = step.picture;
  snapshot.music = step.music;
  snapshot.choice = *step.choice;
  return snapshot;
}

bool Rollback::Same(size_t index, const shell::Snapshot& s) const {
  // VarsAt copies all the variables, so it is compared last, when everything cheaper agrees.
  const Step& step = steps_[index];
  return step.MSG == s.MSG && step.TBuf == s.TBuf && step.tbuf_visible == s.tbuf_visible &&
         step.CurMidi == s.CurMidi && step.CurWave == s.CurWave &&
         step.watch_shown == s.watch_shown && step.record == s.record &&
         step.picture == s.picture && step.music == s.music && *step.choice == s.choice &&
         VarsAt(index).cells == s.vars.cells;
}

size_t Rollback::ChoiceBytes(size_t index) const {
  // Compares pointers, not contents: a state shared by a run of steps is counted at the first of
  // them.
  if (index > 0 && steps_[index - 1].choice == steps_[index].choice) return 0;
  return ChoiceStateBytes(*steps_[index].choice);
}

// The newest variables become those of the step the cut leaves newest.
void Rollback::CutAfter(size_t index) {
  if (index + 1 >= steps_.size()) return;
  // Has to come before the pops, as VarsAt needs the undo cells of the steps about to go.
  newest_vars_ = VarsAt(index);
  while (steps_.size() > index + 1) {
    bytes_ -= steps_.back().bytes + ChoiceBytes(steps_.size() - 1);
    steps_.pop_back();
  }
  Step& newest = steps_.back();
  const size_t undo_bytes = newest.undo.capacity() * sizeof(Cells::value_type);
  newest.bytes -= undo_bytes;
  bytes_ -= undo_bytes;
  // The swap frees the buffer, which clear() would keep, so the capacity just subtracted is really
  // gone. Cells left here would mix with those Append adds later.
  Cells().swap(newest.undo);
}

// A choice the oldest shared with the next is then the next one's to count.
void Rollback::DropOldest() {
  // Asked before the pop: afterwards the next step is at index 0, where a choice always counts.
  const bool shared = steps_.size() > 1 && ChoiceBytes(1) == 0;
  bytes_ -= steps_.front().bytes + ChoiceBytes(0);
  steps_.pop_front();
  if (shared) bytes_ += ChoiceBytes(0);
  // With the front gone, each remaining step's index is one lower.
  if (at_ > 0) --at_;
}

void Rollback::Append(const shell::Snapshot& s, uint64_t mark) {
  if (!steps_.empty()) {
    Step& last = steps_.back();
    for (int i = 0; i < calc::kVarCells; ++i) {
      // Keeps the old value: a cell going from 5 to 8 leaves 5 in the undo of the step before.
      // newest_vars_ may be overwritten only after this loop.
      if (newest_vars_[i] != s.vars[i]) last.undo.emplace_back(i, newest_vars_[i]);
    }
    last.undo.shrink_to_fit();
    const size_t undo_bytes = last.undo.capacity() * sizeof(Cells::value_type);
    last.bytes += undo_bytes;
    bytes_ += undo_bytes;
  }
  newest_vars_ = s.vars;
  Step step;
  step.MSG = s.MSG;
  step.TBuf = s.TBuf;
  step.CurMidi = s.CurMidi;
  step.CurWave = s.CurWave;
  step.picture = s.picture;
  step.music = s.music;
  // Sharing the pointer is what lets ChoiceBytes see an equal state as already counted.
  if (!steps_.empty() && *steps_.back().choice == s.choice) {
    step.choice = steps_.back().choice;
  } else {
    step.choice = std::make_shared<const choice::ChoiceState>(s.choice);
  }
  step.mark = mark;
  step.record = s.record;
  step.tbuf_visible = s.tbuf_visible;
  step.watch_shown = s.watch_shown;
  step.bytes = sizeof(Step) + TextBytes(step.MSG) + TextBytes(step.TBuf) + TextBytes(step.CurMidi) +
               TextBytes(step.CurWave) + TextBytes(step.picture) +
               (step.music ? TextBytes(*step.music) : 0);
  steps_.push_back(std::move(step));
  bytes_ += steps_.back().bytes + ChoiceBytes(steps_.size() - 1);
}

}  // namespace tsuzuri::reader
