// SPDX-License-Identifier: MIT
#include <algorithm>

#include "kit/lint.h"

namespace tsuzuri::kit {

// Holds the table of lint rules and applies the user's settings to a finished result.
// RuleSettings::Add checks a "-W" value against the table and stores it under the rule's id: an
// empty level means drop, any other replaces the severity. ApplyRules later looks up each finding
// by that id, rebuilds the list and has CountFindings bring the counts in line. Add must therefore
// have seen the settings before ApplyRules runs.
const std::vector<RuleInfo>& Rules() {
  // Built once, on the first call, so the returned reference stays valid until the program ends.
  // Ids are compared as plain strings, so an entry must be spelled just as the findings spell
  // their rule, and a rule left out here cannot be set with -W.
  static const std::vector<RuleInfo> rules = {
      {"damaged-record", "a record the player cannot read"},
      {"undecodable-bytes", "bytes that do not decode in CP932"},
      {"no-record-1", "a story without record 1"},
      {"unreachable-record", "a record nothing reaches from record 1"},
      {"story-stops", "a text that ends without a jump, a choice or \\E"},
      {"runaway-loop", "records that jump round for ever without a page break"},
      {"stuck-loop", "records that show pages but have no way to an end, a choice or out"},
      {"trailing-backslash", "a backslash that ends a text"},
      {"unknown-command", "a backslash before a letter that is no command"},
      {"full-width-command", "a full-width character where a command character belongs"},
      {"never-runs", "text after a jump, conditional, choice block or \\E"},
      {"unclosed-name", "a picture, music or sound name without its closing \"/\""},
      {"media-file", "a picture, music or sound file that is missing or wrong"},
      {"media-mode", "a music or sound mode letter that is not P, S or R"},
      {"unclosed-calculation", "a calculation without its closing \"]\""},
      {"statement-fails", "a statement that stops the player whatever the variables hold"},
      {"or-equal",
       "a \"<=\" or \">=\", which the calculations do not have: the bound moved by one"},
      {"stores-nothing", "a calculation with no effect"},
      {"bad-jump", "a jump without a number, below 1 or past 32767"},
      {"jump-past-end", "a jump past the last record"},
      {"jump-to-empty", "a jump to an empty record"},
      {"jump-to-end-marker", "a jump to the end-marker record"},
      {"condition-stores", "a condition that stores into a variable and is never true"},
      {"and-stores", "a \"&\" followed by a variable, which it stores into"},
      {"condition-constant", "a condition that numbers alone decide"},
      {"unclosed-conditional", "a conditional that lacks one of its three commas"},
      {"too-many-entries", "a choice block with more than 15 entries"},
      {"unclosed-choice", "a choice block without the \"@\" after its entries"},
      {"entry-never-offered", "a choice entry whose condition never holds"},
      {"no-entry-offered", "a choice block where every entry has a condition"},
      {"entry-without-body", "a choice entry with no body"},
      {"unbalanced-body", "a choice body with unbalanced parentheses"},
      {"unclosed-body", "a choice body without its closing \"@\""},
      {"unset-variable", "a variable read but never set anywhere"},
      {"unused-variable", "a variable set but never read"},
      {"long-name", "a variable name longer than the two letters the player reads"},
      {"stale-source", "a story source newer than the msg.txt beside it"},
      {"unknown-name", "a jump to a record name that no record carries"},
      {"duplicate-name", "a record name given twice"},
      {"unused-name", "a record name that no jump uses"},
      {"numeric-jump", "a jump by number in a source that names records"},
      {"command-in-comment", "a \"#\" comment line that holds a script command"},
      {"bad-allow", "a \"# lint-allow\" line that names no rule"},
      {"source-encoding", "a source line that is not valid UTF-8"},
      {"not-cp932", "a character the story's code page (CP932) cannot store"},
      {"source-escape", "a \"{\" escape that is unknown or badly written"},
      {"source-directive", "an \"@\" line that is no record number, name or include"},
      {"source-include", "an \"@include\" that cannot be read"},
      {"name-without-record", "a record name with no record after it"},
      {"too-many-records", "a source of more than 32767 records"},
      {"record-too-long", "a record of more than 254 bytes"},
  };
  return rules;
}

bool RuleSettings::Add(const std::string& value, std::string& reason) {
  std::string rule = value;
  // Stays empty for the "no-" form, which ApplyRules takes as an order to drop the finding.
  std::optional<Severity> level;
  if (rule.starts_with("no-")) {
    rule = rule.substr(3);
  } else {
    size_t eq = rule.find('=');
    // Without a "=" the name is empty and ends in the error below. For "unused-name=error", eq is
    // 11, the name is "error" and the rule is cut to "unused-name".
    std::string name = eq == std::string::npos ? "" : rule.substr(eq + 1);
    if (name != "error" && name != "warning" && name != "hint") {
      reason = "-W " + value + ": write -W no-RULE, -W RULE=error, RULE=warning or RULE=hint";
      return false;
    }
    level = name == "error"     ? Severity::kError
            : name == "warning" ? Severity::kWarning
                                : Severity::kHint;
    rule = rule.substr(0, eq);
  }
  const auto& all = Rules();
  // Checked before anything is stored, so a rejected value leaves the settings as they were and
  // only fills reason.
  if (std::none_of(all.begin(), all.end(), [&](const RuleInfo& r) { return rule == r.id; })) {
    reason = "-W " + value + ": there is no rule \"" + rule + "\" (see docs/authoring.md)";
    return false;
  }
  // A later value for the same rule replaces the earlier one, so the last -W wins.
  rules[rule] = level;
  return true;
}

void ApplyRules(const RuleSettings& settings, LintResult& result) {
  std::vector<Finding> kept;
  for (Finding& f : result.findings) {
    // A setting for the rule itself comes before werror: with werror on and "unused-name=warning"
    // given, that finding stays a warning.
    auto it = settings.rules.find(f.rule);
    if (it != settings.rules.end()) {
      // An entry with no level drops the finding by not copying it to kept.
      if (!it->second) continue;
      f.severity = *it->second;
    } else if (settings.werror && f.severity == Severity::kWarning) {
      // Only warnings are raised here; hints keep their level under werror.
      f.severity = Severity::kError;
    }
    // Findings keep their order and their group index, since result.groups is not touched.
    kept.push_back(std::move(f));
  }
  result.findings = std::move(kept);
  // Levels and the list may both have changed, and the reports and the exit status read the
  // counts, not the list.
  CountFindings(result);
}

void CountFindings(LintResult& result) {
  // Starting from 0 lets this be called again after every change to the findings, without adding
  // to old counts.
  result.errors = 0;
  result.warnings = 0;
  result.hints = 0;
  // The conditional picks one of the three counters itself, not a copy, and the ++ raises it.
  // Whatever is neither an error nor a warning counts as a hint.
  for (const Finding& f : result.findings) {
    (f.severity == Severity::kError     ? result.errors
     : f.severity == Severity::kWarning ? result.warnings
                                        : result.hints)++;
  }
}

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kHint:
      return "hint";
  }
  // Reached only for a value outside the enum; the caller still gets a printable word.
  return "error";
}

}  // namespace tsuzuri::kit
