// SPDX-License-Identifier: MIT
#include <sstream>

#include "kit/map_text.h"
#include "kit/story_map.h"

namespace tsuzuri::kit {

namespace {

constexpr char kStyle[] = R"(body{font-family:IPAGothic,sans-serif;margin:1em;color:#222}
.map{overflow:auto;border:1px solid #ccc;max-height:80vh}
.story-map a:hover rect{stroke-width:2}
section{border-top:1px solid #ddd;padding:.4em 0}
section:target{background:#eef4ff}
.error{color:#8b1a1a}.warning{color:#7a5a00}
.legend span{display:inline-block;padding:0 .5em;margin-right:.5em;border:1px solid #333}
pre{white-space:pre-wrap;background:#f7f7f7;padding:.3em}
ul{margin:.2em 0})";

void WriteRecord(const StoryInput& in, const MapNode& node, const std::vector<Edge>& edges,
                 std::ostream& out) {
  out << "<section id=\"r" << node.record << "\"><h3>Record " << node.record;
  if (node.source_line > 0) {
    out << " <small>(" << Xml(in.SourceFile(in.SourcePosition(node.record, 1))) << " line "
        << node.source_line << ")</small>";
  }
  if (node.missing) out << " <small>(empty)</small>";
  if (!node.reached && !node.missing) out << " <small>(never reached)</small>";
  out << "</h3>\n";
  if (!node.findings.empty()) {
    out << "<ul>";
    for (const Finding* f : node.findings) {
      const char* level = SeverityName(f->severity);
      out << "<li class=\"" << level << "\">" << level << " at column " << f->column << ": "
          << Xml(f->message) << " [" << Xml(f->rule) << "]</li>";
    }
    out << "</ul>\n";
  }
  if (node.facts && !node.facts->sets.empty()) {
    out << "<p>Sets:";
    for (const std::string& v : node.facts->sets) out << ' ' << Xml(v);
    out << "</p>\n";
  }
  if (node.facts && !node.facts->media.empty()) {
    out << "<p>Uses:";
    for (const std::string& m : node.facts->media) out << ' ' << Xml(m);
    out << "</p>\n";
  }
  std::ostringstream ways;
  for (const Edge& e : edges) {
    if (e.from != node.record) continue;
    ways << "<li>" << (e.label.empty() ? "" : Xml(e.label) + " → ");
    if (e.to == 0) {
      ways << "END";
    } else {
      ways << "<a href=\"#r" << e.to << "\">record " << e.to << "</a>";
    }
    ways << "</li>";
  }
  if (!ways.str().empty()) out << "<ul>" << ways.str() << "</ul>\n";
  if (!node.missing && static_cast<size_t>(node.record) <= in.story.records.size()) {
    out << "<pre>" << Xml(ToUtf8(in.story.records[node.record - 1].text)) << "</pre>\n";
  }
  out << "</section>\n";
}

}  // namespace

void WriteHtmlMap(const StoryInput& in, const LintResult& shape, std::ostream& out) {
  std::vector<MapNode> nodes = MapNodes(in.story, shape, SourceLines(in));
  out << "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">\n<title>Story map: "
      << Xml(in.file) << "</title>\n<style>" << kStyle << "</style></head><body>\n";
  out << "<h1>Story map: " << Xml(in.file) << "</h1>\n<p>" << in.story.Count() << " records, "
      << shape.errors << " errors, " << shape.warnings << " warnings.</p>\n";
  out << "<p class=\"legend\"><span style=\"background:#f6c6c6\">errors</span>"
         "<span style=\"background:#fbefb8\">warnings</span>"
         "<span style=\"border-style:dashed\">never reached</span>"
         "<span style=\"border-style:dotted;background:#eee\">empty</span>"
         "Click a record for its findings and text.</p>\n<div class=\"map\">\n";
  WriteSvg(nodes, shape.edges, out);
  out << "</div>\n<h2>Records</h2>\n";
  for (const MapNode& node : nodes) WriteRecord(in, node, shape.edges, out);
  out << "</body></html>\n";
}

}  // namespace tsuzuri::kit
