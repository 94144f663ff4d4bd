// SPDX-License-Identifier: MIT
#pragma once
// Which program lays out the SVG of a story's graph, chosen by the graph's
// size and shape, and a run of that program that is stopped past a bound.

#include <string>
#include <vector>

#include "kit/story_map.h"

namespace tsuzuri::kit {

enum class LayoutEngine { kDot, kSfdp, kKit };

// "dot", "sfdp" or "the kit's own layered layout", as messages name it.
const char* EngineName(LayoutEngine engine);

// What a layout's cost follows: dot's crossing reduction grows with the
// edges and with the widest row of the ranking, not with the records alone.
struct GraphShape {
  size_t nodes = 0;
  size_t edges = 0;       // between shown records; an edge to the end counts too
  size_t widest_row = 0;  // most records at one distance from record 1
};

GraphShape MeasureShape(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges);

// The engines to try, best first; the kit's own layout always comes last.
std::vector<LayoutEngine> LayoutOrder(const GraphShape& shape);

// How long one Graphviz program may take before it is stopped, in seconds.
inline constexpr double kLayoutSeconds = 10;

enum class EngineOutcome { kDone, kMissing, kFailed, kTimedOut, kUnwritten };

// Runs "PROGRAM -Tsvg -oOUT" (no shell) with the DOT text on its input,
// killing it when it runs past seconds; reason says why it did not finish.
EngineOutcome RunEngine(const std::string& program, const std::string& dot_text,
                        const std::string& out_path, double seconds, std::string& reason);

}  // namespace tsuzuri::kit
