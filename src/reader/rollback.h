// SPDX-License-Identifier: MIT
#pragma once
// The reader's way back: a snapshot of the player at each page the reader
// saw and at each choice, oldest first. Going back k steps gives the
// snapshot k steps before where the reader stands; a step kept after going
// back that differs from the one that followed there (another decision)
// cuts off the steps that followed, while the same step only moves on, so
// going forward without choosing differently keeps them.
//
// Bounded by kRollbackSteps steps and kRollbackBytes bytes, the oldest going
// first. The variables, the bulk of a snapshot, are kept once in full (the
// newest step's) and, for every other step, as the cells that differ from
// the step after it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/shell/player.h"

namespace tsuzuri::reader {

inline constexpr size_t kRollbackSteps = 1000;
inline constexpr size_t kRollbackBytes = size_t{4} << 20;

class Rollback {
 public:
  explicit Rollback(size_t max_steps = kRollbackSteps, size_t max_bytes = kRollbackBytes);

  // The player now waits at snapshot, with the host's mark (the page's
  // number in its history, say). The same state as where the reader stands
  // keeps nothing new.
  void Keep(const shell::Snapshot& snapshot, uint64_t mark = 0);

  // Goes back k steps: the snapshot there, or nothing (and no move) when
  // fewer than k steps lie behind.
  std::optional<shell::Snapshot> Back(size_t k = 1);
  // Goes back to the newest step behind the reader whose mark is `mark`.
  std::optional<shell::Snapshot> BackToMark(uint64_t mark);

  size_t Steps() const { return steps_.size(); }
  // The mark of the step where the reader stands (0 when none is kept).
  uint64_t Mark() const { return steps_.empty() ? 0 : steps_[at_].mark; }
  // Steps that lie behind where the reader stands.
  size_t StepsBehind() const { return steps_.empty() ? 0 : at_; }
  // What the steps hold, the newest variables included.
  size_t Bytes() const { return bytes_ + (steps_.empty() ? 0 : sizeof(newest_vars_)); }
  void Clear();

 private:
  using Cells = std::vector<std::pair<uint16_t, int32_t>>;
  // A snapshot but its variables (see newest_vars_ and undo) and its
  // choice state, shared with the step before when equal.
  struct Step {
    Text MSG;
    Text TBuf;
    Text CurMidi;
    Text CurWave;
    Text picture;
    std::optional<Text> music;
    std::shared_ptr<const choice::ChoiceState> choice;
    Cells undo;  // this step's vars where they differ from the next step's
    uint64_t mark = 0;
    size_t bytes = 0;  // of this step, its choice not included
    int16_t record = 1;
    bool tbuf_visible = false;
    bool watch_shown = false;
  };

  calc::Vars VarsAt(size_t index) const;
  shell::Snapshot SnapshotAt(size_t index) const;
  bool Same(size_t index, const shell::Snapshot& snapshot) const;
  size_t ChoiceBytes(size_t index) const;  // 0 when shared with the step before
  void CutAfter(size_t index);
  void DropOldest();
  void Append(const shell::Snapshot& snapshot, uint64_t mark);

  size_t max_steps_;
  size_t max_bytes_;
  std::deque<Step> steps_;
  calc::Vars newest_vars_;
  size_t at_ = 0;  // where the reader stands
  size_t bytes_ = 0;
};

}  // namespace tsuzuri::reader
