// SPDX-License-Identifier: MIT
// One cause, one finding: a run of records that nothing reaches is told once,
// with the record before it, instead of once a record; and one media file
// that many records name and that is missing or wrong is told once.

#include <algorithm>
#include <map>
#include <tuple>

#include "kit/lint.h"

namespace tsuzuri::kit {

namespace {

constexpr char kUnreachableRule[] = "unreachable-record";
constexpr char kMediaRule[] = "media-file";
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

// "1, 2, 3, … 5000": enough of a group's records to find them.
std::string Some(const std::vector<int>& records) {
  constexpr size_t kShown = 3;
  std::string text;
  for (size_t k = 0; k < records.size() && k < kShown; ++k) {
    text += (k > 0 ? ", " : "") + std::to_string(records[k]);
  }
  if (records.size() > kShown + 1) text += ", …";
  if (records.size() > kShown) text += ", " + std::to_string(records.back());
  return text;
}

// Sorts by record and column and counts.
void Settle(LintResult& result) {
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return a.record != b.record ? a.record < b.record : a.column < b.column;
                   });
  CountFindings(result);
}

// A file named in many records is one file to add or rename: the same media
// finding in kGroupFrom records or more is one finding. Other rules' findings
// that read alike are each record's own fault and stay apart.
void GroupRepeats(LintResult& result) {
  using Key = std::tuple<std::string, Severity, std::string>;
  std::map<Key, std::vector<size_t>> same;
  for (size_t i = 0; i < result.findings.size(); ++i) {
    const Finding& f = result.findings[i];
    if (f.group < 0 && f.record > 0 && f.rule == kMediaRule) {
      same[{f.rule, f.severity, f.message}].push_back(i);
    }
  }
  std::vector<bool> folded(result.findings.size(), false);
  for (const auto& [key, at] : same) {
    std::vector<int> records;
    for (size_t i : at) records.push_back(result.findings[i].record);
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.size() < kGroupFrom) continue;
    Finding& head = result.findings[at.front()];
    head.message +=
        " (the same in " + WithCommas(records.size()) + " records: " + Some(records) + ")";
    head.group = static_cast<int>(result.groups.size());
    result.groups.push_back(FindingGroup{head.rule, std::move(records), 0, ""});
    for (size_t k = 1; k < at.size(); ++k) folded[at[k]] = true;
  }
  std::vector<Finding> kept;
  for (size_t i = 0; i < result.findings.size(); ++i) {
    if (!folded[i]) kept.push_back(std::move(result.findings[i]));
  }
  result.findings = std::move(kept);
}

void GroupRuns(LintResult& result) {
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
  findings = std::move(kept);
}

}  // namespace

void GroupFindings(LintResult& result) {
  GroupRuns(result);
  Settle(result);
  GroupRepeats(result);
  Settle(result);
}

}  // namespace tsuzuri::kit
