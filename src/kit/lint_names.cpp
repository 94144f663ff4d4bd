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

// Record 1 needs no jump: the player starts there, and its name says so.
void UnusedNames(const ParsedSource& source, std::vector<Finding>& out) {
  for (const RecordName& name : source.names) {
    if (name.uses > 0 || name.record == 1) continue;
    out.push_back({Severity::kWarning, name.record, 1,
                   "no jump names record " + std::to_string(name.record) + " by its name " +
                       name.name + "; jump to it with \\#{@" + name.name + "}, or remove the name",
                   "unused-name", name.place});
  }
}

// The first name of each record, by record number.
std::unordered_map<int, const RecordName*> FirstNames(const ParsedSource& source) {
  // emplace keeps the entry already there, so a record's first name wins. The pointers lead into
  // source.names, which must outlive the map unchanged.
  std::unordered_map<int, const RecordName*> first;
  for (const RecordName& name : source.names) first.emplace(name.record, &name);
  return first;
}

std::string NumericJumpMessage(const std::unordered_map<int, const RecordName*>& names,
                               int target) {
  std::string head = "a jump by number to record " + std::to_string(target) +
                     " in a source that names records: inserting a record moves its target; ";
  // With a name at hand the advice can be written out in full; otherwise the author is told to
  // name the target first.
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
    // Jumps by name also stand as digits in rec.bytes once resolved, so the text alone cannot tell
    // the two kinds apart. The offset can: a use and a jump are the same when both start at the
    // same byte.
    for (const RecordNameUse& use : rec.uses) by_name.insert(use.offset);
    for (const JumpDigits& jump : FindJumps(rec.bytes)) {
      // A "\#" without digits has no number to replace by a name, so it gets no hint here.
      if (jump.size == 0 || by_name.count(jump.offset) > 0) continue;
      // Records count from 1 and the vector from 0. No place is given, since record and column
      // already lead to it.
      out.push_back({Severity::kHint, static_cast<int>(i) + 1, jump.column,
                     NumericJumpMessage(names, jump.target), "numeric-jump", std::nullopt});
    }
  }
}

void CommentedCommands(const ParsedSource& source, std::vector<Finding>& out) {
  for (const CommentedCommand& c : source.commented) {
    out.push_back({Severity::kWarning, c.record, 1,
                   "this \"#\" line holds a script command, yet it is a comment: the player "
                   "never sees it. If it is a record, write {}# at its start",
                   "command-in-comment", c.place});
  }
}

bool KnownRule(const std::string& id) {
  const auto& all = Rules();
  // id is a std::string, so this compares the text and not the pointers.
  return std::any_of(all.begin(), all.end(), [&](const RuleInfo& r) { return id == r.id; });
}

void UnknownAllows(const ParsedSource& source, std::vector<Finding>& out) {
  for (size_t i = 0; i < source.records.size(); ++i) {
    for (const std::string& rule : source.records[i].allowed) {
      if (KnownRule(rule)) continue;
      // One finding for each unknown rule; those of one record all point to the same allow_place.
      out.push_back(
          {Severity::kWarning, static_cast<int>(i) + 1, 1,
           "# lint-allow names no rule \"" + rule + "\" (the rules are in docs/authoring.md)",
           "bad-allow", source.records[i].allow_place});
    }
  }
}

bool Allowed(const ParsedSource& source, const Finding& f) {
  // Findings may carry a record that the source does not have, such as 0, which would index
  // outside the vector; nothing can allow those.
  if (f.record < 1 || static_cast<size_t>(f.record) > source.records.size()) return false;
  const std::vector<std::string>& allowed = source.records[f.record - 1].allowed;
  return std::find(allowed.begin(), allowed.end(), f.rule) != allowed.end();
}

void SortByRecord(std::vector<Finding>& findings) {
  // Stable, so findings at the same record and column stay in the order they were added.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return a.record != b.record ? a.record < b.record : a.column < b.column;
  });
}

}  // namespace

void LintSourceComments(const ParsedSource& source, LintResult& result) {
  // Dropping comes before adding, so the two kinds of finding added below cannot be allowed away
  // here. Only what is already in result is filtered: for "# lint-allow" to cover unused-name or
  // numeric-jump, LintSourceNames has to run first.
  std::erase_if(result.findings, [&](const Finding& f) { return Allowed(source, f); });
  CommentedCommands(source, result.findings);
  UnknownAllows(source, result.findings);
  SortByRecord(result.findings);
  // Needed even when nothing was added, because the erasing above may have changed the counts.
  CountFindings(result);
}

void LintSourceNames(const ParsedSource& source, LintResult& result) {
  std::vector<Finding> found;
  UnusedNames(source, found);
  // In a source without names, numbers are the normal way to jump, so no hint is given.
  if (!source.names.empty()) NumericJumps(source, found);
  // Nothing was added or removed, so the order and counts in result still hold.
  if (found.empty()) return;
  result.findings.insert(result.findings.end(), found.begin(), found.end());
  SortByRecord(result.findings);
  CountFindings(result);
}

}  // namespace tsuzuri::kit
