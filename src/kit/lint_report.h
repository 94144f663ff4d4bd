#pragma once
// Lint findings for people (the compiler convention) and for tools (JSON).

#include <ostream>

#include "kit/lint.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

// "FILE:RECORD:COLUMN: error: message", or for a source
// "SOURCE:LINE:COLUMN: error: message [record N]".
void WriteFindings(const StoryInput& in, const LintResult& result, std::ostream& out);
void WriteFindingsJson(const StoryInput& in, const LintResult& result, std::ostream& out);
// A source that does not pack: its errors as findings of record 0.
void WriteSourceErrorsJson(const StoryInput& in, std::ostream& out);

// Loads, checks and reports; the exit status: 1 when there are errors.
int LintPath(const std::string& path, const std::string& source_path, bool json, std::ostream& out,
             std::ostream& err);

}  // namespace tsuzuri::kit
