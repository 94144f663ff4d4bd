// SPDX-License-Identifier: MIT
#include <algorithm>

#include "kit/lint_checks.h"

namespace tsuzuri::kit {

namespace {

// Compares the variables a story reads with those it writes, and warns of names on one side only.
// CheckVariables runs on uses gathered from the whole story. For a name read but never set it
// looks for a likely slip with NearestName, which accepts one edit or one swap of neighbours.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// "NM" for "MN": two neighbours swapped, the commonest slip of a two-letter name.
bool Swapped(const std::string& a, const std::string& b) {
  // A swap costs two edits, so EditDistance gives 2 for "NM" and "MN" and NearestName would miss
  // it without this test.
  if (a.size() != b.size()) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] &&
         a.substr(i + 2) == b.substr(i + 2);
}

std::vector<std::string> Names(const std::map<std::string, std::vector<Site>>& uses) {
  std::vector<std::string> names;
  for (const auto& [name, sites] : uses) names.push_back(name);
  return names;
}

}  // namespace

std::string NearestName(const std::string& name, const std::vector<std::string>& names) {
  std::string best;
  for (const std::string& candidate : names) {
    if (candidate != name && (EditDistance(name, candidate) == 1 || Swapped(name, candidate))) {
      // The first match wins; CheckVariables passes names in map order, so a tie goes to the one
      // that sorts first.
      best = candidate;
      break;
    }
  }
  return best;
}

void CheckVariables(const VarUses& uses, std::vector<Finding>& out) {
  std::vector<std::string> written = Names(uses.writes);
  for (const auto& [name, sites] : uses.reads) {
    if (uses.writes.count(name)) continue;
    std::string message = name + " is read but never set anywhere, so it is always 0";
    // A calculation that stores nothing explains the missing write better than a similar name
    // does, so its advice comes first and no rename is attached as a fix.
    auto fix = uses.unstored.find(name);
    std::string near = NearestName(name, written);
    if (fix != uses.unstored.end()) {
      message += ": its calculation stores nothing; to change " + name + ", write " + fix->second;
    } else if (!near.empty()) {
      message += ": did you mean " + near + "?";
    }
    const Site& first = sites.front();
    out.push_back({Severity::kWarning, first.record, first.column, message, "unset-variable"});
    // The name the player reads is the first letters written there, as many as it has.
    if (fix == uses.unstored.end() && !near.empty()) {
      out.back().fix = FindingFix{first.column, static_cast<int>(name.size()), near};
    }
  }
  for (const auto& [name, sites] : uses.writes) {
    if (uses.reads.count(name)) continue;
    const Site& first = sites.front();
    out.push_back({Severity::kWarning, first.record, first.column,
                   name + " is set but never read: no condition or calculation uses it",
                   "unused-variable"});
  }
}

}  // namespace tsuzuri::kit
