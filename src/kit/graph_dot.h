#pragma once
// The story's shape in Graphviz DOT: a node per record, an edge per jump,
// conditional branch and choice entry, labelled with what leads there.

#include <ostream>
#include <string>

#include "kit/lint.h"
#include "kit/story.h"

namespace tsuzuri::kit {

// The first words a reader sees in a record, commands left out.
std::string FirstWords(TextView text, size_t max_chars);

void WriteDot(const Story& story, const LintResult& shape, std::ostream& out);

// Renders the DOT text with Graphviz's dot (no shell) into a scratch file, and
// only when dot succeeded writes it to svg_path as the kit writes its outputs
// ("-": out). Returns false with a reason when dot is missing or fails; the
// old SVG is then left as it was.
bool RenderSvg(const std::string& dot_text, const std::string& svg_path, std::ostream& out,
               std::string& reason);

// The graph command: loads, walks, writes DOT to out or SVG to svg_path.
int GraphPath(const std::string& path, const std::string& source_path, const std::string& svg_path,
              std::ostream& out, std::ostream& err);

}  // namespace tsuzuri::kit
