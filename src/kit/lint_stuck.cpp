// SPDX-License-Identifier: MIT
// Loops the reader can page through but never leave: strongly connected sets
// of records with no edge out, no end and no choice, and a page on the way.

#include <algorithm>

#include "kit/lint_checks.h"

namespace tsuzuri::kit {

namespace {

// The strongly connected sets of the jump graph (Tarjan's, without recursion:
// a story's chain of 32767 records would overflow the stack).
class Components {
 public:
  explicit Components(const std::vector<RecordFlow>& flows)
      : flows_(flows), index_(flows.size(), -1), low_(flows.size()), on_stack_(flows.size()) {
    for (size_t v = 0; v < flows.size(); ++v) {
      if (index_[v] < 0) Visit(static_cast<int>(v));
    }
  }
  std::vector<std::vector<int>> sets;  // records, 0-based

 private:
  // Jump targets are 1-based and may name no record at all; such a jump is skipped as an edge
  // here, while Closed counts it as a way out of the set.
  bool Valid(int n) const { return n >= 1 && static_cast<size_t>(n) <= flows_.size(); }

  void Open(int v) {
    index_[v] = low_[v] = next_index_++;
    stack_.push_back(v);
    on_stack_[v] = true;
    frames_.push_back({v, 0});
  }

  // Depth-first walk with frames_ in place of the call stack: each frame holds a record and the
  // index of its next untried jump. A new record is opened on top, and a finished one hands its
  // low_ down to the frame below. For records 1 and 2 that jump to each other, record 2 meets
  // index 0 on the stack, so its low_ becomes 0, passes to record 1, and both close as one set.
  void Visit(int root) {
    Open(root);
    while (!frames_.empty()) {
      auto& [v, edge] = frames_.back();
      const std::vector<int>& next = flows_[v].next;
      if (edge < next.size()) {
        int n = next[edge++];
        if (!Valid(n)) continue;
        int w = n - 1;
        if (index_[w] < 0) {
          Open(w);
        } else if (on_stack_[w]) {
          low_[v] = std::min(low_[v], index_[w]);
        }
        // Open may have grown frames_ and left v and edge dangling, so the loop must go round and
        // fetch them again before any further use.
        continue;
      }
      // A copy, because pop_back ends the life of the frame that v refers to.
      int done = v;
      frames_.pop_back();
      if (!frames_.empty())
        low_[frames_.back().first] = std::min(low_[frames_.back().first], low_[done]);
      if (low_[done] == index_[done]) Close(done);
    }
  }

  // Takes records off the stack down to v, so the set comes out last opened first and v is its
  // last member.
  void Close(int v) {
    std::vector<int> set;
    int w = -1;
    do {
      w = stack_.back();
      stack_.pop_back();
      on_stack_[w] = false;
      set.push_back(w);
    } while (w != v);
    sets.push_back(std::move(set));
  }

  const std::vector<RecordFlow>& flows_;
  std::vector<int> index_;
  std::vector<int> low_;
  std::vector<bool> on_stack_;
  std::vector<int> stack_;
  std::vector<std::pair<int, size_t>> frames_;
  int next_index_ = 0;
};

// True when no path leaves the set: no record ends or chooses, every jump stays in.
bool Closed(const std::vector<RecordFlow>& flows, const std::vector<int>& set,
            const std::vector<bool>& in_set) {
  for (int v : set) {
    if (flows[v].exits) return false;
    for (int n : flows[v].next) {
      if (n < 1 || static_cast<size_t>(n) > flows.size() || !in_set[n - 1]) return false;
    }
  }
  return true;
}

std::string Listed(const std::vector<int>& records) {
  constexpr size_t kShown = 5;
  std::string text;
  for (size_t k = 0; k < records.size() && k < kShown; ++k) {
    if (k > 0) text += ", ";
    text += std::to_string(records[k]);
  }
  if (records.size() > kShown) text += ", … (" + std::to_string(records.size()) + " records)";
  return text;
}

}  // namespace

void CheckStuckLoops(const std::vector<RecordFlow>& flows, const std::vector<bool>& reached,
                     std::vector<Finding>& out) {
  std::vector<bool> in_set(flows.size(), false);
  // The loop's range keeps the temporary Components alive until the last set is done.
  for (const std::vector<int>& set : Components(flows).sets) {
    const int v = set.front();
    // A set of one record loops only when that record jumps to itself; the jumps are 1-based,
    // hence v + 1.
    bool loops = set.size() > 1 || std::count(flows[v].next.begin(), flows[v].next.end(), v + 1);
    bool pages = std::any_of(set.begin(), set.end(), [&](int w) { return flows[w].pages; });
    bool seen = std::any_of(set.begin(), set.end(), [&](int w) { return reached[w]; });
    if (!loops || !pages || !seen) continue;
    for (int w : set) in_set[w] = true;
    bool closed = Closed(flows, set, in_set);
    // Only this set's marks are cleared, so in_set is all false again for the next set without a
    // pass over the whole story.
    for (int w : set) in_set[w] = false;
    if (!closed) continue;
    std::vector<int> records;
    for (int w : set) records.push_back(w + 1);
    std::sort(records.begin(), records.end());
    std::string which = records.size() == 1 ? "record " + Listed(records) + " shows its page"
                                            : "records " + Listed(records) + " show their pages";
    out.push_back({Severity::kWarning, records.front(), 1,
                   which + " over and over: no end, no choice and no jump leads out, so the reader "
                           "can never leave (jump on, offer a choice or end with \\E)",
                   "stuck-loop"});
  }
}

}  // namespace tsuzuri::kit
