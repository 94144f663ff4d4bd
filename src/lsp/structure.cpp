// SPDX-License-Identifier: MIT
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// Answers two editor requests about a story file's structure: an outline of its records and
// choices, and the regions that can be folded. Both take the file from the request's URI, return
// an empty array when its index is negative, and otherwise walk the lines once over the tokens
// ScanOnce returns. The outline hangs choice blocks under a name line directly above them. Folding
// keeps two open starts, one for the current record and one for a run of comment lines, and closes
// each when its region ends.
constexpr int kSymbolFunction = 12;
constexpr int kSymbolEnum = 10;

// The at() calls throw when the request lacks a document or a URI. Callers must test the result
// for a negative index before using it on Files().
int FileOfParams(StoryView& view, const Json& params) {
  return view.FileOf(PathFromUri(params.at("textDocument").at("uri").get<std::string>()));
}

int Chars(StoryView& view, int file, int line) {
  // The huge unit offset makes CharsAt run to the end of the line, so the result is the line's
  // full character count.
  return CharsAt(view.Files()[file].lines[line], 1 << 30);
}

// The choice blocks of a line, each named by its captions.
void Choices(StoryView& view, int file, int line, const LineScan& scan, Json& out) {
  const auto& tokens = scan.tokens;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind != TokenKind::kCommand || tokens[i].letter != '?') continue;
    std::string captions;
    for (size_t k = i + 1; k < tokens.size() && tokens[k].text != "@"; ++k) {
      if (tokens[k].kind != TokenKind::kText) continue;
      // Text tokens "Yes" and "No" before the closing "@" give "Yes / No"; the separator is
      // skipped for the first caption.
      captions += (captions.empty() ? "" : " / ") + tokens[k].text;
    }
    Json range = RangeJson(view, file, line, tokens[i].start, Chars(view, file, line));
    out.push_back({{"name", captions.empty() ? std::string("choice") : captions},
                   {"detail", "choice block"},
                   {"kind", kSymbolEnum},
                   {"range", range},
                   {"selectionRange", TokenRange(view, file, line, tokens[i])}});
  }
}

}  // namespace

Json DocumentSymbols(StoryView& view, const Json& params) {
  Json out = Json::array();
  int file = FileOfParams(view, params);
  if (file < 0) return out;
  int named = -1;  // the index of the record symbol the next line may belong to
  for (int line = 0; line < static_cast<int>(view.Files()[file].lines.size()); ++line) {
    const LineScan scan = view.ScanOnce(file, line);
    if (!scan.tokens.empty() && scan.tokens[0].kind == TokenKind::kNameDef) {
      const Token& def = scan.tokens[0];
      const kit::RecordName* name = view.FindName(def.text);
      int next = line + 1 < static_cast<int>(view.Files()[file].lines.size()) ? line + 1 : line;
      out.push_back({{"name", def.text},
                     {"detail", name ? "record " + std::to_string(name->record) : "record"},
                     {"kind", kSymbolFunction},
                     {"range", RangeJson(view, file, line, 0, 0)},
                     {"selectionRange", TokenRange(view, file, line, def)},
                     {"children", Json::array()}});
      // The range was made empty at the name line; its end now moves to the end of the following
      // line, or of this one when the file stops here. DocumentSymbols reads that end line back to
      // decide nesting.
      out.back()["range"]["end"] = RangeJson(view, file, next, 0, Chars(view, file, next))["end"];
      named = static_cast<int>(out.size()) - 1;
      continue;
    }
    Json choices = Json::array();
    Choices(view, file, line, scan, choices);
    bool under_name = named >= 0 && out[named]["range"]["end"]["line"] == line;
    for (Json& c : choices) (under_name ? out[named]["children"] : out).push_back(std::move(c));
    named = -1;
  }
  return out;
}

Json FoldingRanges(StoryView& view, const Json& params) {
  Json out = Json::array();
  int file = FileOfParams(view, params);
  if (file < 0) return out;
  int lines = static_cast<int>(view.Files()[file].lines.size());
  int section = -1;  // the "@name" line that opened the current record's fold
  int comments = -1;
  auto close_section = [&](int end) {
    while (end > section && view.Files()[file].lines[end].empty()) --end;
    if (section >= 0 && end > section) out.push_back({{"startLine", section}, {"endLine", end}});
    section = -1;
  };
  for (int line = 0; line < lines; ++line) {
    const LineScan scan = view.ScanOnce(file, line);
    TokenKind first = scan.tokens.empty() ? TokenKind::kText : scan.tokens[0].kind;
    bool comment = !scan.tokens.empty() && first == TokenKind::kComment;
    if (!comment && comments >= 0) {
      if (line - 1 > comments)
        out.push_back({{"startLine", comments}, {"endLine", line - 1}, {"kind", "comment"}});
      comments = -1;
    }
    if (comment && comments < 0) comments = line;
    if (!scan.tokens.empty() && first == TokenKind::kNameDef) {
      if (section >= 0) close_section(line - 1);
      section = line;
    }
  }
  // The loop closes a region only on meeting a later line, so those still open at the end of the
  // file are closed here.
  if (comments >= 0 && lines - 1 > comments)
    out.push_back({{"startLine", comments}, {"endLine", lines - 1}, {"kind", "comment"}});
  if (section >= 0) close_section(lines - 1);
  return out;
}

}  // namespace tsuzuri::lsp
