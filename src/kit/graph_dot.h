// SPDX-License-Identifier: MIT
#pragma once
// The story's shape in Graphviz DOT: a node per record, an edge per jump,
// conditional branch and choice entry, labelled with what leads there.

#include <ostream>
#include <string>
#include <vector>

#include "kit/graph_layout.h"
#include "kit/lint.h"
#include "kit/story.h"

namespace tsuzuri::kit {

// The first words a reader sees in a record, commands left out.
std::string FirstWords(TextView text, size_t max_chars);

// Nodes carry their findings (fillcolor by the worst, tooltip listing them)
// and the attributes sets, media and source_line where they have them.
void WriteDot(const Story& story, const LintResult& shape, std::ostream& out,
              const std::vector<int>& source_lines = {});

struct GraphOutputs {
  std::string svg;                         // "" for none
  std::string html;                        // "" for none
  double layout_seconds = kLayoutSeconds;  // how long dot or sfdp may run
};

// Renders the DOT text with Graphviz's dot (no shell) into a scratch file, and
// only when dot succeeded writes it to svg_path as the kit writes its outputs
// ("-": out). Returns false with a reason when dot is missing or fails; the
// old SVG is then left as it was.
bool RenderSvg(const std::string& dot_text, const std::string& svg_path, std::ostream& out,
               std::string& reason);

// The same with any Graphviz layout program, stopped past seconds; kUnwritten
// when it laid out the graph but svg_path could not be written.
EngineOutcome RenderWith(const std::string& program, double seconds, const std::string& dot_text,
                         const std::string& svg_path, std::ostream& out, std::string& reason);

// The graph command: loads, walks, writes the HTML map and the SVG where
// outputs name them, else DOT to out.
int GraphPath(const std::string& path, const std::string& source_path, const GraphOutputs& outputs,
              std::ostream& out, std::ostream& err);

}  // namespace tsuzuri::kit
