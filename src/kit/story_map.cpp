// SPDX-License-Identifier: MIT
#include "kit/story_map.h"

#include <algorithm>
#include <deque>
#include <map>

#include "kit/graph_dot.h"
#include "kit/map_text.h"

namespace tsuzuri::kit {

namespace {

// Pixels. A full row of twelve boxes ends at 20 + 12 * 230 + 11 * 30 = 3110.
constexpr double kWidth = 230;
constexpr double kLine = 14;
constexpr double kGapX = 30;
// Holds what is drawn between rows: an END label reaches 22 below a box and the control points of
// an arc along a row stand 34 above one, together 56.
constexpr double kGapY = 56;
constexpr double kMargin = 20;
constexpr size_t kRowMax = 12;  // wider rows are wrapped

// Must count the same lines DrawNode writes, under the same conditions, because PlaceRow sizes the
// box from it. A node with variables set and a finding has 3.
int Lines(const MapNode& node) {
  int lines = 1;
  if (node.facts && !node.facts->sets.empty()) ++lines;
  if (node.facts && !node.facts->media.empty()) ++lines;
  if (!node.findings.empty()) ++lines;
  return lines;
}

std::string Joined(const std::vector<std::string>& items, size_t max_chars) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
  return out.size() > max_chars ? out.substr(0, max_chars) + "…" : out;
}

// Whatever is not an error counts as a warning: three findings with one error give "1 error, 2
// warnings". A kind with none is left out.
std::string FindingCount(const MapNode& node) {
  int errors = 0;
  for (const Finding* f : node.findings) errors += f->severity == Severity::kError;
  int warnings = static_cast<int>(node.findings.size()) - errors;
  std::string out;
  if (errors) out += std::to_string(errors) + (errors == 1 ? " error" : " errors");
  if (warnings) {
    out += (out.empty() ? "" : ", ") + std::to_string(warnings) +
           (warnings == 1 ? " warning" : " warnings");
  }
  return out;
}

}  // namespace

bool MapNode::HasError() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding* f) { return f->severity == Severity::kError; });
}

const char* MapNode::Worst() const {
  if (findings.empty()) return "";
  return HasError() ? "error" : "warning";
}

// Collects nodes in a map keyed by record, which gives the record order and lets edges and
// findings look a node up. The nodes keep pointers into shape's facts and findings, so shape must
// outlive them and those vectors must not change.
std::vector<MapNode> MapNodes(const Story& story, const LintResult& shape,
                              const std::vector<int>& source_lines) {
  std::map<int, MapNode> nodes;
  for (const StoryRecord& rec : story.records) {
    bool reached = shape.reached[rec.number - 1];
    bool past_story = story.end_marker > 0 && rec.number >= story.end_marker;
    // A reached record stays even when empty or past the end. With the end marker at 10, an
    // unreached record 9 with text is kept and an unreached 12 is dropped.
    if (!reached && (rec.text.empty() || past_story)) continue;
    MapNode& node = nodes[rec.number];
    node.record = rec.number;
    node.reached = reached;
    node.words = FirstWords(rec.text, 16);
    if (static_cast<size_t>(rec.number) <= source_lines.size()) {
      node.source_line = source_lines[rec.number - 1];
    }
    node.facts = &shape.facts[rec.number - 1];
  }
  for (const Edge& e : shape.edges) {
    // A target of 0 is the end of the story, not a record. A target that already has a node is
    // left alone, so only those skipped above or past the last record become placeholders; their
    // facts stay null, which drawing code must test.
    if (e.to <= 0 || nodes.count(e.to)) continue;
    MapNode& node = nodes[e.to];
    node.record = e.to;
    node.missing = true;
    node.words = "(empty)";
  }
  // Runs after the placeholders are added, so they receive findings too. A finding on a record
  // without a node does not appear in the map.
  for (const Finding& f : shape.findings) {
    auto it = nodes.find(f.record);
    if (it != nodes.end()) it->second.findings.push_back(&f);
  }
  std::vector<MapNode> out;
  out.reserve(nodes.size());
  for (auto& [n, node] : nodes) out.push_back(std::move(node));
  return out;
}

namespace {

// For each node (by index), the nodes its edges lead to.
std::vector<std::vector<size_t>> NextNodes(const std::map<int, size_t>& index, size_t count,
                                           const std::vector<Edge>& edges) {
  // Edges to the end or to a record not shown have no index and drop out. Parallel edges stay as
  // repeats, which the search skips.
  std::vector<std::vector<size_t>> next(count);
  for (const Edge& e : edges) {
    auto from = index.find(e.from);
    auto to = index.find(e.to);
    if (from != index.end() && to != index.end()) next[from->second].push_back(to->second);
  }
  return next;
}

// Depths and meeting order, breadth first from the node at start; the
// deepest depth met.
int RankFrom(size_t start, const std::vector<std::vector<size_t>>& next, Ranks& ranks) {
  // The caller must fill depth with -1, which marks a node not yet met.
  std::vector<int>& depth = ranks.depth;
  size_t order = 0;
  depth[start] = 0;
  ranks.met[start] = order++;
  std::deque<size_t> queue{start};
  int deepest = 0;
  while (!queue.empty()) {
    size_t i = queue.front();
    queue.pop_front();
    for (size_t j : next[i]) {
      // The first visit gives the shortest path, and skipping later ones also ends loops. With
      // edges 1 to 2, 1 to 3 and 2 to 3, record 3 keeps depth 1.
      if (depth[j] >= 0) continue;
      depth[j] = depth[i] + 1;
      deepest = std::max(deepest, depth[j]);
      ranks.met[j] = order++;
      queue.push_back(j);
    }
  }
  return deepest;
}

}  // namespace

Ranks RankNodes(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges) {
  std::map<int, size_t> index;
  for (size_t i = 0; i < nodes.size(); ++i) index[nodes[i].record] = i;
  std::vector<std::vector<size_t>> next = NextNodes(index, nodes.size(), edges);
  // An unmet node keeps nodes.size() as its order, higher than any order given out, so such nodes
  // tie and fall back to record number.
  Ranks ranks{std::vector<int>(nodes.size(), -1), std::vector<size_t>(nodes.size(), nodes.size())};
  // Without a node for record 1 no search runs, and all nodes end up together at depth 1.
  int deepest = index.count(1) ? RankFrom(index[1], next, ranks) : 0;
  // What record 1 does not reach is laid out below all it reaches.
  for (int& d : ranks.depth) {
    if (d < 0) d = deepest + 1;
  }
  return ranks;
}

namespace {

// Node indices row by row: by depth, then the order first met, then record.
std::vector<size_t> RowOrder(const std::vector<MapNode>& nodes, const Ranks& ranks) {
  const std::vector<int>& depth = ranks.depth;
  const std::vector<size_t>& met = ranks.met;
  std::vector<size_t> sorted(nodes.size());
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = i;
  // Record numbers differ between nodes, so no two compare equal and the result does not depend on
  // how the sort treats ties.
  std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
    return std::tie(depth[a], met[a], nodes[a].record) <
           std::tie(depth[b], met[b], nodes[b].record);
  });
  return sorted;
}

// Places the nodes sorted[from, to) in one row at y; the row's height.
double PlaceRow(const std::vector<MapNode>& nodes, const std::vector<size_t>& sorted, size_t from,
                size_t to, double y, std::vector<Placed>& placed) {
  double row_height = 0;
  for (size_t c = from; c < to; ++c) {
    // placed is indexed like nodes, not like sorted, so callers can pair a node with its box by
    // index.
    Placed& p = placed[sorted[c]];
    p.width = kWidth;
    // One line gives 22, four lines give 64.
    p.height = 8 + kLine * Lines(nodes[sorted[c]]);
    // Counted from the row's own start: the third box stands at 20 + 2 * 260 = 540.
    p.x = kMargin + static_cast<double>(c - from) * (kWidth + kGapX);
    // Boxes of one row get the identical y, which EdgeCurve compares exactly to recognise a row.
    p.y = y;
    row_height = std::max(row_height, p.height);
  }
  return row_height;
}

}  // namespace

std::vector<Placed> LayOut(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges) {
  // The order a node was first met keeps children under their parents.
  Ranks ranks = RankNodes(nodes, edges);
  const std::vector<int>& depth = ranks.depth;
  std::vector<size_t> sorted = RowOrder(nodes, ranks);
  std::vector<Placed> placed(nodes.size());
  double y = kMargin;
  size_t k = 0;
  while (k < sorted.size()) {
    size_t row_end = k;
    // Stops at a change of depth or at twelve boxes, so 30 nodes of one depth take rows of 12, 12
    // and 6. The first node always passes, so each round advances.
    while (row_end < sorted.size() && depth[sorted[row_end]] == depth[sorted[k]] &&
           row_end - k < kRowMax) {
      ++row_end;
    }
    // The tallest box sets the distance to the next row. The rows of a wrapped depth get different
    // y values, so edges between them run like those between depths.
    y += PlaceRow(nodes, sorted, k, row_end, y, placed) + kGapY;
    k = row_end;
  }
  return placed;
}

namespace {

// The curve's control points bound it.
SvgPiece Bounded(std::string markup, std::initializer_list<Point> points) {
  // The box starts inside out, so the first point sets all four sides; without points it would
  // stay that way.
  SvgPiece piece{std::move(markup), 1e300, 1e300, -1e300, -1e300};
  for (Point p : points) {
    piece.x0 = std::min(piece.x0, p.x);
    piece.y0 = std::min(piece.y0, p.y);
    piece.x1 = std::max(piece.x1, p.x);
    piece.y1 = std::max(piece.y1, p.y);
  }
  return piece;
}

std::string EdgeTitle(const Edge& e) {
  return std::to_string(e.from) + " → " + (e.to ? std::to_string(e.to) : std::string("END")) +
         (e.label.empty() ? "" : ": " + e.label);
}

// An edge to the end: a short stroke down from the box, marked END.
SvgPiece EndEdge(std::string markup, const Placed& a) {
  double ax = a.x + a.width / 2;
  double ay = a.y + a.height;
  // The text handed in stops inside the open path data attribute; this function and CurveEdge must
  // each finish the attribute, the path and the group.
  markup += "M" + Num(ax) + "," + Num(ay) + " L" + Num(ax) + "," + Num(ay + 12) +
            "\" fill=\"none\" stroke=\"#555\" /><text x=\"" + Num(ax + 4) + "\" y=\"" +
            Num(ay + 20) + "\" font-size=\"9\">END</text></g>";
  // Leaves room for the word END, which starts 4 to the right of the stroke with its baseline 20
  // below the box.
  return Bounded(std::move(markup), {{ax, ay}, {ax + 30, ay + 22}});
}

// An edge between two boxes: the curve with an arrow, its label at its middle.
SvgPiece CurveEdge(std::string markup, const Curve& c, const std::string& label) {
  markup += "M" + Num(c.from.x) + "," + Num(c.from.y) + " C" + Num(c.c1.x) + "," + Num(c.c1.y) +
            " " + Num(c.c2.x) + "," + Num(c.c2.y) + " " + Num(c.to.x) + "," + Num(c.to.y) +
            "\" fill=\"none\" stroke=\"#555\" marker-end=\"url(#arrow)\"/>";
  Point mid = c.At(0.5);
  if (!label.empty()) {
    // Shortened before escaping, so that the cut cannot fall within an escaped character.
    markup += "<text x=\"" + Num(mid.x + 4) + "\" y=\"" + Num(mid.y - 2) +
              "\" font-size=\"9\" fill=\"#333\">" + Xml(Shortened(label, 18)) + "</text>";
  }
  markup += "</g>";
  // The point 100 to the right of the middle makes the bounds take in the label's width; it is
  // added without a label too.
  return Bounded(std::move(markup), {c.from, c.c1, c.c2, c.to, {mid.x + 100, mid.y}});
}

// One edge as markup; false when it leads to or from a record not shown.
bool DrawEdge(const Edge& e, const std::map<int, size_t>& index, const std::vector<Placed>& placed,
              SvgPiece& piece) {
  // On false, piece is left untouched and DrawSvg draws nothing for the edge.
  auto from = index.find(e.from);
  if (from == index.end()) return false;
  const Placed& a = placed[from->second];
  std::string markup = "<g class=\"edge\"><title>" + Xml(EdgeTitle(e)) + "</title><path d=\"";
  // Must come before the lookup: 0 has no entry in the index, so edges to the end would otherwise
  // be dropped.
  if (e.to == 0) {
    piece = EndEdge(std::move(markup), a);
    return true;
  }
  auto to = index.find(e.to);
  if (to == index.end()) return false;
  piece = CurveEdge(std::move(markup), EdgeCurve(a, placed[to->second], e.from == e.to), e.label);
  return true;
}

SvgPiece DrawNode(const MapNode& node, const Placed& p) {
  // Findings win over the grey of a missing record, so a missing one with an error is red; its
  // fine dashes still tell it apart.
  std::string fill = node.HasError()          ? "#f6c6c6"
                     : !node.findings.empty() ? "#fbefb8"
                     : node.missing           ? "#eeeeee"
                                              : "#ffffff";
  // Missing is tested first because a placeholder's reached is false as well and would get the
  // long dashes.
  std::string dash = node.missing   ? " stroke-dasharray=\"2,3\""
                     : node.reached ? ""
                                    : " stroke-dasharray=\"6,3\"";
  std::string n = std::to_string(node.record);
  // The link leads to r plus the number while the group itself is n plus the number, so both ids
  // can stand in one page.
  std::string out = "<a href=\"#r" + n + "\"><g class=\"node " + node.Worst() + "\" id=\"n" + n +
                    "\"><title>" + Xml(NodeTitle(node)) + "</title><rect x=\"" + Num(p.x) +
                    "\" y=\"" + Num(p.y) + "\" width=\"" + Num(p.width) + "\" height=\"" +
                    Num(p.height) + "\" rx=\"4\" fill=\"" + fill + "\" stroke=\"#333\"" + dash +
                    "/>";
  // The first baseline is 15 below the top, later ones 14 apart; a fourth falls at 57 in a box 64
  // high.
  double ty = p.y + 4 + kLine - 3;
  // Each call moves ty on, so a line that is left out leaves no gap. It captures out and ty by
  // reference and must be called in display order.
  auto line = [&](const std::string& text, const char* style) {
    out += "<text x=\"" + Num(p.x + 5) + "\" y=\"" + Num(ty) + "\"" + style + ">" + Xml(text) +
           "</text>";
    ty += kLine;
  };
  line(n + ": " + Shortened(node.words, 17), "");
  if (node.facts && !node.facts->sets.empty()) {
    line("sets " + Joined(node.facts->sets, 24), " fill=\"#1a4f8b\"");
  }
  if (node.facts && !node.facts->media.empty()) {
    line("uses " + Joined(node.facts->media, 24), " fill=\"#2d6a2d\"");
  }
  if (!node.findings.empty()) line(FindingCount(node), " fill=\"#8b1a1a\"");
  out += "</g></a>";
  return Bounded(std::move(out), {{p.x, p.y}, {p.x + p.width, p.y + p.height}});
}

}  // namespace

SvgPieces DrawSvg(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges) {
  std::vector<Placed> placed = LayOut(nodes, edges);
  std::map<int, size_t> index;
  SvgPieces pieces;
  // The smallest picture, 270 by 40, which is what a map without nodes gets.
  pieces.width = kMargin * 2 + kWidth;
  pieces.height = kMargin * 2;
  for (size_t i = 0; i < nodes.size(); ++i) {
    index[nodes[i].record] = i;
    // The extra 60 on the right gives room to edges that swing out beside the last box and to
    // labels; the extra 24 below covers the END strokes of the last row.
    pieces.width = std::max(pieces.width, placed[i].x + placed[i].width + kMargin + 60);
    pieces.height = std::max(pieces.height, placed[i].y + placed[i].height + kMargin + 24);
  }
  // Starts only once the index is complete, since an edge may lead to a node later in the list.
  for (const Edge& e : edges) {
    SvgPiece piece;
    if (DrawEdge(e, index, placed, piece)) pieces.edges.push_back(std::move(piece));
  }
  for (size_t i = 0; i < nodes.size(); ++i) pieces.nodes.push_back(DrawNode(nodes[i], placed[i]));
  return pieces;
}

// Leaves the svg element open; the caller writes the pieces and closes it.
void WriteSvgStart(const SvgPieces& pieces, std::ostream& out) {
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"story-map\" width=\""
      << Num(pieces.width) << "\" height=\"" << Num(pieces.height) << "\" viewBox=\"0 0 "
      << Num(pieces.width) << ' ' << Num(pieces.height)
      << "\" font-family=\"IPAGothic, sans-serif\" font-size=\"11\">\n";
  // CurveEdge refers to this marker by its id, arrow. The reference point at 8,4 is the tip, so
  // the arrow ends at the box's border, and it turns with the curve's final direction.
  out << "<defs><marker id=\"arrow\" viewBox=\"0 0 8 8\" refX=\"8\" refY=\"4\" markerWidth=\"7\" "
         "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L8,4 L0,8 z\" fill=\"#555\"/>"
         "</marker></defs>\n";
}

void WriteSvg(const std::vector<MapNode>& nodes, const std::vector<Edge>& edges,
              std::ostream& out) {
  SvgPieces pieces = DrawSvg(nodes, edges);
  WriteSvgStart(pieces, out);
  // SVG paints in document order, so writing edges first lets the boxes cover them.
  for (const SvgPiece& e : pieces.edges) out << e.markup << '\n';
  for (const SvgPiece& n : pieces.nodes) out << n.markup << '\n';
  out << "</svg>\n";
}

// The cubic Bernstein weights: t = 0 gives from, t = 1 gives to, and t = 0.5 weighs the four
// points 1/8, 3/8, 3/8, 1/8, which places the label.
Point Curve::At(double t) const {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * from.x + b * c1.x + c * c2.x + d * to.x, a * from.y + b * c1.y + c * c2.y + d * to.y};
}

// The cases are tested in order, self loop first, because a box compared with itself would pass
// for two boxes in one row. The last control point stands straight out from the side entered,
// which aims the arrow at the box.
Curve EdgeCurve(const Placed& a, const Placed& b, bool self_loop) {
  if (self_loop) {
    // Within the box's own width, in the gap above it, where no box lies.
    double left = a.x + a.width - 44;
    // For a box at x 20 the loop runs from 206 to 240 and rises three quarters of 30, so 22.5,
    // above the top.
    double right = a.x + a.width - 10;
    return {{left, a.y}, {left, a.y - 30}, {right, a.y - 30}, {right, a.y}};
  }
  double ax = a.x + a.width / 2;
  double bx = b.x + b.width / 2;
  // Larger y is lower on the page: the edge leaves the middle of the bottom and enters the middle
  // of the top, upright at both ends.
  if (b.y > a.y) {
    double ay = a.y + a.height;
    return {{ax, ay}, {ax, ay + 30}, {bx, b.y - 30}, {bx, b.y}};
  }
  if (b.y == a.y) {
    // Along one row: over the tops, clear of the boxes between.
    double sx = a.x + a.width * (b.x > a.x ? 0.7 : 0.3);
    // Each end sits on the half facing the other box: from a box at 20 to one at 280 the arc runs
    // from 181 to 349 and rises 25.5.
    double tx = b.x + b.width * (b.x > a.x ? 0.3 : 0.7);
    return {{sx, a.y}, {sx, a.y - 34}, {tx, b.y - 34}, {tx, b.y}};
  }
  // Back to an earlier row (a loop): out of the side that faces the target,
  // up the gap beside the boxes, into the target's right-hand side; a cubic
  // with controls kGapX out bulges into the gap by three quarters of that.
  double sy = a.y + a.height / 2;
  double tx = b.x + b.width;
  double ty = b.y + b.height / 2;
  // A target whose right edge lies further left is left for by the left side: from a box at 280 to
  // one at 20, the edge goes from 280 to 250. In the same column both right edges are equal, so it
  // takes the right side and bulges 22.5 out.
  if (tx < a.x + a.width) return {{a.x, sy}, {a.x - kGapX, sy}, {tx + kGapX, ty}, {tx, ty}};
  double sx = a.x + a.width;
  return {{sx, sy}, {sx + kGapX, sy}, {tx + kGapX, ty}, {tx, ty}};
}

// Line of record n at n - 1, as MapNodes expects. For a record file the empty list leaves each
// node's source_line at 0.
std::vector<int> SourceLines(const StoryInput& in) {
  std::vector<int> lines;
  if (!in.from_source) return lines;
  for (const SourceRecord& rec : in.source.records) lines.push_back(rec.line);
  return lines;
}

}  // namespace tsuzuri::kit
