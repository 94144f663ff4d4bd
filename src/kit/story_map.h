// SPDX-License-Identifier: MIT
#pragma once
// The story map: what the graph shows of each record (its first words, the
// lint findings on it, the variables it sets, the media it uses, its source
// line), a layered layout that needs no Graphviz, and the self-contained
// HTML page built on it.

#include <ostream>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/story.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

struct MapNode {
  int record = 0;
  bool reached = false;
  bool missing = false;  // only a jump's target: past the end or empty
  std::string words;
  int source_line = 0;  // 0: not from a source
  std::vector<const Finding*> findings;
  const RecordFacts* facts = nullptr;

  bool HasError() const;
  // "error", "warning" or "" for the worst finding.
  const char* Worst() const;
};

// The records a map shows, in record order: every record reached, every
// other record with text before the end marker, and the targets of jumps
// that lead nowhere. source_lines: record n's line at n - 1, or empty.
std::vector<MapNode> MapNodes(const Story& story, const LintResult& shape,
                              const std::vector<int>& source_lines);

// A node's place in the layered layout, in pixels.
struct Placed {
  double x = 0, y = 0, width = 0, height = 0;
};

// Each node's row: the fewest edges from record 1, or one row below the
// deepest for nodes nothing reaches; met is the order a node was first met.
struct Ranks {
  std::vector<int> depth;
  std::vector<size_t> met;
};
Ranks RankNodes(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges);

// Rows by the length of the shortest path from record 1 (records nothing
// reaches below them), long rows wrapped; linear in the size of the story.
std::vector<Placed> LayOut(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges);

struct Point {
  double x = 0, y = 0;
};
// An edge as one cubic Bézier curve, in pixels.
struct Curve {
  Point from, c1, c2, to;
  Point At(double t) const;
};
// How an edge between two placed records runs: down to a lower row, over the
// top within a row, up the right-hand gap to an earlier row, and as a small
// loop above the record's own box for a record that jumps to itself.
Curve EdgeCurve(const Placed& a, const Placed& b, bool self_loop);

// A part of the map's SVG and the box it covers, in pixels.
struct SvgPiece {
  std::string markup;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct SvgPieces {
  double width = 0, height = 0;
  std::vector<SvgPiece> edges;  // drawn first, so boxes lie above them
  std::vector<SvgPiece> nodes;  // in the order of the nodes given
};
SvgPieces DrawSvg(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges);
// The opening tag and the arrow's definition, sized to the whole map.
void WriteSvgStart(const SvgPieces& pieces, std::ostream& out);

// The map as one SVG picture: records as boxes coloured by their worst
// finding, each linking to "#rN"; edges with their captions and conditions.
void WriteSvg(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges, std::ostream& out);

// The whole page: search, zoom and pan over the SVG inline, every finding,
// then every record with its findings, variables, media, ways on and text.
// Nothing is fetched from outside; file:line links are relative to page_dir,
// the folder the page is written to ("": the current one).
void WriteHtmlMap(const StoryInput& in, const LintResult& shape, std::ostream& out,
                  const std::string& page_dir = "");

// The source lines of a story input's records (empty for a record file).
std::vector<int> SourceLines(const StoryInput& in);

}  // namespace tsuzuri::kit
