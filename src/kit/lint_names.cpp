// SPDX-License-Identifier: MIT
// What lint finds in a source's record names: they are resolved by pack, so
// an unknown or doubled name never gets this far; these are the rest.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kit/jump_scan.h"
#include "kit/lint.h"

namespace tsuzuri::kit {

namespace {

void UnusedNames(const ParsedSource& source, std::vector<Finding>& out) {
  for (const RecordName& name : source.names) {
    if (name.uses > 0) continue;
    out.push_back({Severity::kWarning, name.record, 1,
                   "no jump names record " + std::to_string(name.record) + " by its name " +
                       name.name + "; jump to it with \\#{@" + name.name + "}, or remove the name",
                   "unused-name", name.place});
  }
}

// The first name of each record, by record number.
std::unordered_map<int, const RecordName*> FirstNames(const ParsedSource& source) {
  std::unordered_map<int, const RecordName*> first;
  for (const RecordName& name : source.names) first.emplace(name.record, &name);
  return first;
}

std::string NumericJumpMessage(const std::unordered_map<int, const RecordName*>& names,
                               int target) {
  std::string head = "a jump by number to record " + std::to_string(target) +
                     " in a source that names records: inserting a record moves its target; ";
  auto it = names.find(target);
  if (it != names.end()) return head + "write \\#{@" + it->second->name + "}";
  return head + "give record " + std::to_string(target) +
         " a name (a line @name before it) and jump with \\#{@name}";
}

void NumericJumps(const ParsedSource& source, std::vector<Finding>& out) {
  const std::unordered_map<int, const RecordName*> names = FirstNames(source);
  for (size_t i = 0; i < source.records.size(); ++i) {
    const SourceRecord& rec = source.records[i];
    std::unordered_set<uint32_t> by_name;
    for (const RecordNameUse& use : rec.uses) by_name.insert(use.offset);
    for (const JumpDigits& jump : FindJumps(rec.bytes)) {
      if (jump.size == 0 || by_name.count(jump.offset) > 0) continue;
      out.push_back({Severity::kHint, static_cast<int>(i) + 1, jump.column,
                     NumericJumpMessage(names, jump.target), "numeric-jump", std::nullopt});
    }
  }
}

}  // namespace

void LintSourceNames(const ParsedSource& source, LintResult& result) {
  std::vector<Finding> found;
  UnusedNames(source, found);
  if (!source.names.empty()) NumericJumps(source, found);
  if (found.empty()) return;
  result.findings.insert(result.findings.end(), found.begin(), found.end());
  std::stable_sort(result.findings.begin(), result.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     return a.record != b.record ? a.record < b.record : a.column < b.column;
                   });
  CountFindings(result);
}

}  // namespace tsuzuri::kit
