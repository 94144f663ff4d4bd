// SPDX-License-Identifier: MIT
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "kit/map_text.h"
#include "kit/story_map.h"
#include "kit/story_map_script.h"

namespace tsuzuri::kit {

namespace {

// Up to this many records the page holds the whole map and every record.
constexpr size_t kWholePageRecords = 500;

// Where the page's file:line links lead: the source file, relative to the
// folder the page is written to when it lies there or below.
class SourceLinks {
 public:
  SourceLinks(const StoryInput& in, const std::string& page_dir) : in_(in) {
    std::error_code ec;
    page_dir_ = std::filesystem::absolute(page_dir.empty() ? "." : page_dir, ec).lexically_normal();
  }

  // "FILE:LINE" (":COLUMN" with a column) linked to FILE; "" for a record file.
  std::string Link(const SourcePlace& place, bool with_column) const {
    if (!in_.from_source) return "";
    const std::string& file = in_.SourceFile(place);
    std::string text = file + ":" + std::to_string(place.line);
    if (with_column) text += ":" + std::to_string(place.column);
    return "<a class=\"src\" href=\"" + Xml(Href(file)) + "\">" + Xml(text) + "</a>";
  }

 private:
  std::string Href(const std::string& file) const {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(file, ec).lexically_normal();
    std::string rel = target.lexically_relative(page_dir_).generic_string();
    // A file beside or below the page by its relative name; any other by its absolute one.
    bool beside = !rel.empty() && !rel.starts_with("..");
    std::string out = beside ? "" : "file://";
    if (!beside) rel = target.generic_string();
    for (unsigned char c : rel) {
      bool plain = std::isalnum(c) || c >= 0x80 ||
                   std::string_view("/-._~").find(c) != std::string_view::npos;
      if (plain) {
        out += static_cast<char>(c);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      }
    }
    return out;
  }

  const StoryInput& in_;
  std::filesystem::path page_dir_;
};

// A finding's place in the source: its own, or its record's and column's.
SourcePlace FindingPlace(const StoryInput& in, const Finding& f) {
  return f.place ? *f.place : in.SourcePosition(f.record, f.column);
}

const std::string* NameOfRecord(const StoryInput& in, int record) {
  if (!in.from_source) return nullptr;
  const RecordName* name = in.source.NameOf(record);
  return name ? &name->name : nullptr;
}

void WriteWays(const MapNode& node, const std::vector<Edge>& edges, std::ostream& out) {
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
}

// The section's opening tag and heading: the record's number and name, its
// source line, and whether it is empty or never reached.
void WriteRecordHeading(const StoryInput& in, const SourceLinks& links, const MapNode& node,
                        std::ostream& out) {
  const std::string* name = NameOfRecord(in, node.record);
  out << "<section id=\"r" << node.record << "\" data-record=\"" << node.record << "\"";
  if (name) out << " data-name=\"" << Xml(*name) << "\"";
  out << " data-words=\"" << Xml(node.words) << "\"><h3>Record " << node.record;
  if (name) out << " @" << Xml(*name);
  if (node.source_line > 0) {
    out << " <small>(" << links.Link(in.SourcePosition(node.record, 1), false) << ")</small>";
  }
  if (node.missing) out << " <small>(empty)</small>";
  if (!node.reached && !node.missing) out << " <small>(never reached)</small>";
  out << "</h3>\n";
}

void WriteNodeFindings(const MapNode& node, std::ostream& out) {
  if (node.findings.empty()) return;
  out << "<ul>";
  for (const Finding* f : node.findings) {
    const char* level = SeverityName(f->severity);
    out << "<li class=\"" << level << "\">" << level << " at column " << f->column << ": "
        << Xml(f->message) << " [" << Xml(f->rule) << "]</li>";
  }
  out << "</ul>\n";
}

// A paragraph of names after a title, as in "Sets: AB CD"; nothing when none.
void WriteNames(const char* title, const std::vector<std::string>& names, std::ostream& out) {
  if (names.empty()) return;
  out << "<p>" << title << ':';
  for (const std::string& n : names) out << ' ' << Xml(n);
  out << "</p>\n";
}

void WriteRecord(const StoryInput& in, const SourceLinks& links, const MapNode& node,
                 const std::vector<Edge>& edges, std::ostream& out) {
  WriteRecordHeading(in, links, node, out);
  WriteNodeFindings(node, out);
  if (node.facts) {
    WriteNames("Sets", node.facts->sets, out);
    WriteNames("Uses", node.facts->media, out);
  }
  WriteWays(node, edges, out);
  if (!node.missing && static_cast<size_t>(node.record) <= in.story.records.size()) {
    out << "<pre>" << Xml(ToUtf8(in.story.records[node.record - 1].text)) << "</pre>\n";
  }
  out << "</section>\n";
}

// One finding as a list item, linking to its record (the script centres the
// map on it) and to its place in the source.
std::string FindingItem(const StoryInput& in, const SourceLinks& links, const Finding& f) {
  const char* level = SeverityName(f.severity);
  std::string item = std::string("<li class=\"") + level + "\">";
  if (f.record > 0) {
    std::string n = std::to_string(f.record);
    item += "<a href=\"#r" + n + "\" data-record=\"" + n + "\">record " + n + "</a> ";
  }
  std::string where = links.Link(FindingPlace(in, f), true);
  if (!where.empty()) item += where + ' ';
  return item + level + ": " + Xml(f.message) + " [" + Xml(f.rule) + "]</li>";
}

// Every finding in lint's order; a large page leaves them to its script,
// which lists them a few hundred at a time.
void WriteFindings(const StoryInput& in, const SourceLinks& links, const LintResult& shape,
                   bool whole, std::ostream& out) {
  if (shape.findings.empty()) return;
  out << "<h2>Findings</h2>\n<ul id=\"findings\">\n";
  if (whole) {
    for (const Finding& f : shape.findings) out << FindingItem(in, links, f) << '\n';
  }
  out << "</ul>\n<button id=\"more-findings\" hidden></button>\n";
}

void WriteTools(std::ostream& out) {
  out << "<div class=\"tools\" id=\"tools\" hidden><input id=\"search\" type=\"search\" "
         "placeholder=\"record, @name or text\" aria-label=\"Search by record, name or text\">"
         "<button id=\"zoom-in\" title=\"Zoom in\">+</button>"
         "<button id=\"zoom-out\" title=\"Zoom out\">−</button>"
         "<button id=\"zoom-fit\" title=\"The whole map\">Fit</button>"
         "<span id=\"zoom-level\"></span><span id=\"found\"></span><span id=\"focused\"></span>"
         "</div>\n<ol id=\"hits\"></ol>\n";
}

// The map's pieces and each record's words, text and section, for the
// script, which draws only what is in view. "</" is escaped so no text can
// end the script element early.
void WriteMapData(const StoryInput& in, const SourceLinks& links, const std::vector<MapNode>& nodes,
                  const SvgPieces& pieces, const LintResult& shape, bool whole, std::ostream& out) {
  const std::vector<Edge>& edges = shape.edges;
  nlohmann::json doc = {{"width", pieces.width}, {"height", pieces.height}};
  if (!whole) {
    nlohmann::json& findings = doc["findings"] = nlohmann::json::array();
    for (const Finding& f : shape.findings) findings.push_back(FindingItem(in, links, f));
  }
  nlohmann::json& drawn_edges = doc["edges"] = nlohmann::json::array();
  for (const SvgPiece& e : pieces.edges) drawn_edges.push_back({e.x0, e.y0, e.x1, e.y1, e.markup});
  nlohmann::json& drawn_nodes = doc["nodes"] = nlohmann::json::array();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const MapNode& node = nodes[i];
    const SvgPiece& p = pieces.nodes[i];
    const std::string* name = NameOfRecord(in, node.record);
    std::string text;
    if (!node.missing && static_cast<size_t>(node.record) <= in.story.records.size()) {
      text = ToUtf8(in.story.records[node.record - 1].text);
    }
    std::ostringstream section;
    WriteRecord(in, links, node, edges, section);
    drawn_nodes.push_back({node.record, p.x0, p.y0, p.x1, p.y1, p.markup, name ? *name : "",
                           node.words, text, section.str()});
  }
  std::string json = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out << "<script type=\"application/json\" id=\"map-data\">";
  size_t done = 0;
  for (size_t at = json.find("</"); at != std::string::npos; at = json.find("</", at + 2)) {
    out.write(json.data() + done, static_cast<std::streamsize>(at + 1 - done)) << '\\';
    done = at + 1;
  }
  out.write(json.data() + done, static_cast<std::streamsize>(json.size() - done));
  out << "</script>\n";
}

}  // namespace

void WriteHtmlMap(const StoryInput& in, const LintResult& shape, std::ostream& out,
                  const std::string& page_dir) {
  std::vector<MapNode> nodes = MapNodes(in.story, shape, SourceLines(in));
  SvgPieces pieces = DrawSvg(nodes, shape.edges);
  SourceLinks links(in, page_dir);
  // A page this small is whole without its script; a larger one would take
  // the browser seconds to lay out, so its script draws what is in view.
  bool whole = nodes.size() <= kWholePageRecords;
  out << "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">\n<title>Story map: "
      << Xml(in.file) << "</title>\n<style>" << StoryMapStyle() << "</style></head><body>\n";
  out << "<h1>Story map: " << Xml(in.file) << "</h1>\n<p id=\"summary\">" << in.story.StoryRecords()
      << " records, " << shape.errors << " errors, " << shape.warnings << " warnings.</p>\n";
  out << "<p class=\"legend\"><span style=\"background:#f6c6c6\">errors</span>"
         "<span style=\"background:#fbefb8\">warnings</span>"
         "<span style=\"border-style:dashed\">never reached</span>"
         "<span style=\"border-style:dotted;background:#eee\">empty</span>"
         "Click a record for its findings and text; drag to pan, the wheel zooms.</p>\n";
  WriteTools(out);
  out << "<div class=\"map\" id=\"map\">\n";
  WriteSvgStart(pieces, out);
  if (whole) {
    for (const SvgPiece& e : pieces.edges) out << e.markup << '\n';
    for (const SvgPiece& n : pieces.nodes) out << n.markup << '\n';
  }
  out << "</svg>\n</div>\n<div id=\"details\"></div>\n";
  WriteFindings(in, links, shape, whole, out);
  if (whole) {
    out << "<h2>Records</h2>\n";
    for (const MapNode& node : nodes) WriteRecord(in, links, node, shape.edges, out);
  }
  WriteMapData(in, links, nodes, pieces, shape, whole, out);
  out << "<script>" << StoryMapScript() << "</script>\n</body></html>\n";
}

}  // namespace tsuzuri::kit
