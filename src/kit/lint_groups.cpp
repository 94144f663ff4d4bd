// SPDX-License-Identifier: MIT
// One cause, one finding: a run of records that nothing reaches is told once,
// with the record before it, instead of once a record.

#include <algorithm>

#include "kit/lint.h"

namespace tsuzuri::kit {

namespace {

constexpr char kUnreachableRule[] = "unreachable-record";
// Shorter runs read as well one by one.
constexpr size_t kGroupFrom = 3;

// 1000 as "1,000", as the count in a group's message is written.
std::string WithCommas(size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

bool Unreachable(const Finding& f) { return f.rule == kUnreachableRule && f.group < 0; }

// The first error of record n, "" when it has none.
std::string FirstError(const std::vector<Finding>& findings, int n) {
  for (const Finding& f : findings) {
    if (f.record == n && f.severity == Severity::kError) return f.message;
  }
  return "";
}

std::string GroupMessage(const FindingGroup& g) {
  std::string message = "records " + std::to_string(g.records.front()) + "-" +
                        std::to_string(g.records.back()) + " are unreachable (" +
                        WithCommas(g.records.size()) + "), because ";
  if (g.cause == 0) return message + "no record reached from record 1 jumps into them";
  message += "record " + std::to_string(g.cause) + " before them does not lead on to them";
  if (!g.cause_message.empty()) message += ": " + g.cause_message;
  return message;
}

// Runs of consecutive records each told unreachable, as index ranges into findings.
std::vector<std::pair<size_t, size_t>> Runs(const std::vector<Finding>& findings) {
  std::vector<size_t> at;
  for (size_t i = 0; i < findings.size(); ++i) {
    if (Unreachable(findings[i])) at.push_back(i);
  }
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t k = 0; k < at.size();) {
    size_t end = k + 1;
    while (end < at.size() && findings[at[end]].record == findings[at[end - 1]].record + 1) ++end;
    if (end - k >= kGroupFrom) runs.emplace_back(k, end);
    k = end;
  }
  std::vector<std::pair<size_t, size_t>> ranges;
  for (auto [from, to] : runs) ranges.emplace_back(at[from], at[to - 1]);
  return ranges;
}

}  // namespace

void GroupFindings(LintResult& result) {
  std::vector<Finding>& findings = result.findings;
  std::vector<bool> folded(findings.size(), false);
  std::vector<Finding> heads;
  for (auto [first, last] : Runs(findings)) {
    FindingGroup g;
    g.rule = kUnreachableRule;
    for (size_t i = first; i <= last; ++i) {
      if (!Unreachable(findings[i])) continue;
      g.records.push_back(findings[i].record);
      folded[i] = true;
    }
    int before = g.records.front() - 1;
    if (before >= 1 && static_cast<size_t>(before) <= result.reached.size() &&
        result.reached[before - 1]) {
      g.cause = before;
      g.cause_message = FirstError(findings, before);
    }
    Finding head = findings[first];
    head.message = GroupMessage(g);
    head.group = static_cast<int>(result.groups.size());
    result.groups.push_back(std::move(g));
    heads.push_back(std::move(head));
  }
  if (heads.empty()) return;
  std::vector<Finding> kept;
  for (size_t i = 0; i < findings.size(); ++i) {
    if (!folded[i]) kept.push_back(std::move(findings[i]));
  }
  kept.insert(kept.end(), heads.begin(), heads.end());
  std::stable_sort(kept.begin(), kept.end(), [](const Finding& a, const Finding& b) {
    return a.record != b.record ? a.record < b.record : a.column < b.column;
  });
  findings = std::move(kept);
  CountFindings(result);
}

}  // namespace tsuzuri::kit
