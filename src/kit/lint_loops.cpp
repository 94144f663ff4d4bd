// SPDX-License-Identifier: MIT
#include <algorithm>

#include "kit/lint_checks.h"

namespace tsuzuri::kit {

namespace {

// The records from which every path runs on without end: each never leaves
// and jumps only into the set. Found by taking out, until none is left to
// take, every record with a way out.
std::vector<bool> Trapped(const std::vector<RecordFlow>& flows) {
  std::vector<bool> trapped(flows.size());
  for (size_t i = 0; i < flows.size(); ++i) {
    trapped[i] = !flows[i].leaves && !flows[i].next.empty();
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t i = 0; i < flows.size(); ++i) {
      if (!trapped[i]) continue;
      for (int n : flows[i].next) {
        if (n >= 1 && static_cast<size_t>(n) <= flows.size() && trapped[n - 1]) continue;
        trapped[i] = false;
        changed = true;
        break;
      }
    }
  }
  return trapped;
}

std::string Path(const std::vector<int>& cycle) {
  std::string path;
  for (int n : cycle) path += std::to_string(n) + " -> ";
  return path + std::to_string(cycle.front());
}

}  // namespace

void CheckLoops(const std::vector<RecordFlow>& flows, const std::vector<bool>& reached,
                std::vector<Finding>& out) {
  std::vector<bool> trapped = Trapped(flows);
  // Follow first jumps; a record met again on the same chain closes a cycle.
  std::vector<int> chain_of(flows.size(), -1);
  for (size_t i = 0; i < flows.size(); ++i) {
    if (!trapped[i] || !reached[i] || chain_of[i] >= 0) continue;
    std::vector<int> order;
    int n = static_cast<int>(i) + 1;
    while (chain_of[n - 1] < 0) {
      chain_of[n - 1] = static_cast<int>(i);
      order.push_back(n);
      n = flows[n - 1].next.front();
    }
    if (chain_of[n - 1] != static_cast<int>(i)) continue;  // a cycle found before
    std::vector<int> cycle(std::find(order.begin(), order.end(), n), order.end());
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    out.push_back({Severity::kError, cycle.front(), 1,
                   "records " + Path(cycle) +
                       " run for ever: no page break, choice or end on the way and no branch "
                       "leads out, so the reader never gets the page button",
                   "runaway-loop"});
  }
}

}  // namespace tsuzuri::kit
