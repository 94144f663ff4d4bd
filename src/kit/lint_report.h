// SPDX-License-Identifier: MIT
#pragma once
// Lint findings for people (the compiler convention) and for tools (JSON).

#include <ostream>

#include "kit/lint.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

// "FILE:RECORD:COLUMN: error: message [rule]", or for a source
// "SOURCE:LINE:COLUMN: error: message [record N] [rule]"; a finding of the
// whole file (record 0) is "FILE: warning: message [rule]". A summary line
// "N errors, M warnings" ends a report with findings.
void WriteFindings(const StoryInput& in, const LintResult& result, std::ostream& out);
void WriteFindingsJson(const StoryInput& in, const LintResult& result, std::ostream& out);
// A source that does not pack: its errors as findings of record 0.
void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out);

// Loads, checks and reports; the exit status: 1 when there are errors.
int LintPath(const std::string& path, const std::string& source_path, bool json,
             const RuleSettings& settings, std::ostream& out, std::ostream& err);

// The stale-source finding of a story folder, as the other commands show it
// on err: "FILE: warning: message [stale-source]". Nothing when none.
void WarnIfStale(const StoryInput& in, std::ostream& err);

// For the commands that report on a story's shape (graph, stats): the story
// loaded and linted against its folder's media, a stale source said on err.
// False, with what kept it from loading said on err, when there is none.
bool LoadAndLint(const std::string& path, const std::string& source_path, StoryInput& in,
                 LintResult& lint, std::ostream& err);

}  // namespace tsuzuri::kit
