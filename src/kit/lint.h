// SPDX-License-Identifier: MIT
#pragma once
// The story checker: follows every path the player could take from record 1,
// without running the story's effects, and reports what would stop the
// player (errors), what it would only guess at (errors) and what merely looks
// wrong (warnings). It also collects the story's shape for the graph.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/lint_media.h"
#include "kit/story.h"

namespace tsuzuri::kit {

// A hint is advice: it never fails a check, not even with --werror.
enum class Severity { kError, kWarning, kHint };

// "error", "warning" or "hint", as reports write it.
const char* SeverityName(Severity severity);

// The one edit a finding's advice names: text replaces length characters of
// the record's text from column.
struct FindingFix {
  int column = 1;
  int length = 0;
  std::string text;

  bool operator==(const FindingFix&) const = default;
};

struct Finding {
  Severity severity = Severity::kError;
  int record = 0;
  int column = 1;  // 1-based character position in the record's text
  std::string message;
  std::string rule;  // a stable id, such as "unset-variable"
  // Where in the source, for a finding of a line that is not record text
  // (a record's name); otherwise the place follows from record and column.
  std::optional<SourcePlace> place = std::nullopt;
  int group = -1;  // index into LintResult::groups when it stands for many, else -1
  std::optional<FindingFix> fix = std::nullopt;  // set when the advice names exactly one edit
};

// Findings of one rule that follow from one cause, shown as one finding: a
// run of records nothing reaches because the record before them does not
// lead on to them, or one missing file that many records name.
struct FindingGroup {
  std::string rule;
  std::vector<int> records;   // every record it stands for, ascending
  int cause = 0;              // the record that explains them, 0 when none does
  std::string cause_message;  // that record's first error, "" when it has none
};

struct Edge {
  int from = 0;
  int to = 0;         // 0: the end command
  std::string label;  // the conditions and choices on the way, empty for a plain jump
};

// What one record does that a map of the story shows.
struct ChoiceFact {
  int entry = 0;        // the number the story gives the entry, from 1
  std::string caption;  // as shown, UTF-8
  int column = 1;       // of the entry's start in the record's text

  bool operator==(const ChoiceFact&) const = default;
};

struct RecordFacts {
  std::vector<std::string> sets;    // variables it stores into, upper case, sorted
  std::vector<std::string> media;   // files it names, as written, in order, once each
  std::vector<ChoiceFact> choices;  // the entries of its choice blocks, by column, once each
};

struct LintResult {
  std::vector<Finding> findings;  // in record order, then column
  std::vector<Edge> edges;
  std::vector<bool> reached;       // record n at index n - 1
  std::vector<RecordFacts> facts;  // record n at index n - 1
  std::vector<FindingGroup> groups;
  int errors = 0;
  int warnings = 0;
  int hints = 0;
};

LintResult LintStory(const Story& story, MediaChecker& media);

// The findings only a source has: a name that no jump uses (a warning) and,
// in a source that names records, a jump by number (a hint). Added to result
// in record order, and counted.
void LintSourceNames(const ParsedSource& source, LintResult& result);

// Findings a source's comments say: a "#" line that holds a command (a
// warning), a "# lint-allow" that names no rule (a warning); then drops each
// finding whose record allows its rule. Counted again.
void LintSourceComments(const ParsedSource& source, LintResult& result);

// Folds runs of unreachable records into one finding each, with its cause,
// and the same media finding in many records into one. Keeps the findings in
// record order, and counts again.
void GroupFindings(LintResult& result);

// How the author tunes the findings: --werror and -W RULE=error, -W no-RULE.
struct RuleSettings {
  bool werror = false;
  std::map<std::string, std::optional<Severity>> rules;  // nullopt: the rule is off

  // Reads one -W value; false with a reason when it names no rule or level.
  bool Add(const std::string& value, std::string& reason);
};

// Drops, raises or lowers findings as the settings say, and counts again.
void ApplyRules(const RuleSettings& settings, LintResult& result);
// Counts the findings by severity.
void CountFindings(LintResult& result);

// Every rule id with a line on what it finds, in the order the docs list them.
struct RuleInfo {
  const char* id;
  const char* what;
};
const std::vector<RuleInfo>& Rules();

}  // namespace tsuzuri::kit
