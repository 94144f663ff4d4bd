// SPDX-License-Identifier: MIT
#pragma once
// Lint findings for people (the compiler convention) and for tools (JSON,
// SARIF 2.1.0 and a CI workflow's annotation lines).

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

enum class ReportFormat { kText, kJson, kSarif, kGithub };

// "text", "json", "sarif" or "github"; false for any other name.
bool ParseReportFormat(const std::string& name, ReportFormat& format);

// One finding or source error, placed as every format places it.
// A finding's fix where the report points: text replaces columns
// [column, end_column) of the item's line (of the record's text for a record file).
struct ReportFix {
  int column = 0;
  int end_column = 0;
  std::string text;
};

struct ReportItem {
  Severity severity = Severity::kError;
  std::string rule;
  std::string message;
  std::string file;        // the source file it lies in, else the record file
  int line = 0;            // in the source, 0 for a record file
  int column = 0;          // in the source line, or in the record's text; 0 for the whole file
  int record = 0;          // 0: the whole file (or a source line before any record)
  std::vector<int> group;  // the records a grouped finding stands for, else empty
  std::optional<ReportFix> fix = std::nullopt;
};

// The story's findings (in result's order), or a source's errors when it did not pack.
std::vector<ReportItem> ReportItems(const StoryInput& in, const LintResult& result);
std::vector<ReportItem> SourceErrorItems(const StoryInput& in);

// A SARIF 2.1.0 log of one run, its rules those that items name.
void WriteSarif(const std::vector<ReportItem>& items, std::ostream& out);
// "::error file=F,line=L,col=C,title=RULE::message" lines for a CI workflow.
void WriteGithubAnnotations(const std::vector<ReportItem>& items, std::ostream& out);

// Everything lint finds in a loaded story: its records', its source's names
// and comments (a "# lint-allow" drops its record's findings), grouped.
LintResult LintStoryInput(const StoryInput& in);

// "FILE:RECORD:COLUMN: error: message [rule]", or for a source
// "SOURCE:LINE:COLUMN: error: message [record N] [rule]"; a finding of the
// whole file (record 0) is "FILE: warning: message [rule]". A summary line
// "N errors, M warnings" ends a report with findings.
void WriteFindings(const StoryInput& in, const LintResult& result, std::ostream& out);
void WriteFindingsJson(const StoryInput& in, const LintResult& result, std::ostream& out);
// A source that does not pack: its errors as findings of record 0.
void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out);

// Loads, checks and reports; the exit status: 1 when there are errors.
int LintPath(const std::string& path, const std::string& source_path, ReportFormat format,
             const RuleSettings& settings, std::ostream& out, std::ostream& err);
inline int LintPath(const std::string& path, const std::string& source_path, bool json,
                    const RuleSettings& settings, std::ostream& out, std::ostream& err) {
  return LintPath(path, source_path, json ? ReportFormat::kJson : ReportFormat::kText, settings,
                  out, err);
}

// The stale-source finding of a story folder, as the other commands show it
// on err: "FILE: warning: message [stale-source]". Nothing when none.
void WarnIfStale(const StoryInput& in, std::ostream& err);

// For the commands that report on a story's shape (graph, stats): the story
// loaded and linted against its folder's media, a stale source said on err.
// False, with what kept it from loading said on err, when there is none.
bool LoadAndLint(const std::string& path, const std::string& source_path, StoryInput& in,
                 LintResult& lint, std::ostream& err);

}  // namespace tsuzuri::kit
