#pragma once
// The story checker: follows every path the player could take from record 1,
// without running the story's effects, and reports what would stop the
// player (errors), what it would only guess at (errors) and what merely looks
// wrong (warnings). It also collects the story's shape for the graph.

#include <string>
#include <vector>

#include "kit/lint_media.h"
#include "kit/story.h"

namespace tsuzuri::kit {

enum class Severity { kError, kWarning };

struct Finding {
  Severity severity = Severity::kError;
  int record = 0;
  int column = 1;  // 1-based character position in the record's text
  std::string message;
};

struct Edge {
  int from = 0;
  int to = 0;         // 0: the end command
  std::string label;  // the conditions and choices on the way, empty for a plain jump
};

struct LintResult {
  std::vector<Finding> findings;  // in record order, then column
  std::vector<Edge> edges;
  std::vector<bool> reached;  // record n at index n - 1
  int errors = 0;
  int warnings = 0;
};

LintResult LintStory(const Story& story, MediaChecker& media);

}  // namespace tsuzuri::kit
