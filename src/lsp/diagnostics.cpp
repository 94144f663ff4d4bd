// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// Builds the diagnostics of a whole story, grouped by file path. Diagnose draws on three sources
// in turn: errors from reading the source, lint findings, and record names that miss a given one
// only by letter case. Diagnostic shapes the first two, with PlaceRange widening a place to the
// token there, while NameCase works out its own span. FixData adds an edit to a finding where it
// can, in the form LintFix in code_actions.cpp reads back.
int SeverityCode(kit::Severity severity) {
  switch (severity) {
    case kit::Severity::kError:
      return 1;
    case kit::Severity::kWarning:
      return 2;
    case kit::Severity::kHint:
      return 4;
  }
  return 1;
}

// The token at a 1-based place, or one character there.
Json PlaceRange(StoryView& view, const kit::SourcePlace& place) {
  int file = place.file;
  // Places are 1-based and ranges 0-based; a line or column below 1 is taken as 1, so neither goes
  // negative.
  int line = std::max(place.line, 1) - 1;
  int column = std::max(place.column, 1) - 1;
  // Past the last line there is nothing to scan, so the range is empty at column 0.
  if (line >= static_cast<int>(view.Files().at(file).lines.size()))
    return RangeJson(view, file, line, 0, 0);
  if (const Token* t = TokenAt(view.Scan(file, line), column)) {
    return TokenRange(view, file, line, *t);
  }
  return RangeJson(view, file, line, column, column + 1);
}

Json Diagnostic(StoryView& view, const kit::SourcePlace& place, int severity,
                const std::string& message, const std::string& rule) {
  Json d = {{"range", PlaceRange(view, place)},
            {"severity", severity},
            {"source", "tsuzuri"},
            {"message", message}};
  if (!rule.empty()) d["code"] = rule;
  return d;
}

// A finding's fix as the edit the code action offers: the range it replaces and its text.
Json FixData(StoryView& view, const kit::Finding& f) {
  // The fix's column is mapped through its record, so a finding without a record, or with a place
  // of its own, gets no edit.
  if (!f.fix || f.record == 0 || f.place) return nullptr;
  const kit::StoryInput& in = view.Input();
  kit::SourcePlace first = in.SourcePosition(f.record, f.fix->column);
  // This maps the last character replaced, not the one after it. With column 5 and length 3 it
  // maps 5 and 7; if those are also the columns in the file, start is 4 and end is 7. Length 0
  // maps the first column twice and gives an insertion.
  kit::SourcePlace last =
      in.SourcePosition(f.record, f.fix->column + std::max(f.fix->length, 1) - 1);
  // The range built below lies on one line, so a fix that spans two lines is not offered.
  if (first.file != last.file || first.line != last.line || first.line < 1) return nullptr;
  int start = first.column - 1;
  int end = f.fix->length == 0 ? start : last.column;
  return {{"range", RangeJson(view, first.file, first.line - 1, start, end)},
          {"newText", f.fix->text}};
}

std::string LowerName(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "{@Cave}" where only "@cave" is given: pack refuses it, this says which was meant.
void NameCase(StoryView& view, std::map<std::string, Json>& out) {
  std::map<std::string, std::string> by_lower;
  // When two given names differ only by case, try_emplace keeps the first, and that is the one
  // suggested.
  for (const kit::RecordName& n : view.Input().source.names)
    by_lower.try_emplace(LowerName(n.name), n.name);
  for (const kit::SourceRecord& rec : view.Input().source.records) {
    for (const kit::RecordNameUse& use : rec.uses) {
      if (view.FindName(use.name) != nullptr) continue;
      auto same = by_lower.find(LowerName(use.name));
      if (same == by_lower.end() || use.place.line < 1) continue;
      int line = use.place.line - 1;
      int start = use.place.column - 1;
      // The huge limit makes CharsAt count the whole name: "{@Cave}" at column 5 has start 4 and
      // end 4 + 3 + 4 = 11.
      int end = start + 3 + CharsAt(use.name, 1 << 30);  // "{@" and "}" around the name
      Json d = {{"range", RangeJson(view, use.place.file, line, start, end)},
                {"severity", 2},
                {"source", "tsuzuri"},
                {"code", "name-case"},
                {"message", "the record name \"" + use.name + "\" is given as \"" + same->second +
                                "\": names differ by letter case"},
                {"data", {{"name", same->second}}}};
      out[view.Files().at(use.place.file).path].push_back(std::move(d));
    }
  }
}

}  // namespace

std::map<std::string, Json> Diagnose(StoryView& view) {
  std::map<std::string, Json> out;
  // Each file gets an array, even an empty one, so a file whose last problem is gone still appears
  // in the result.
  for (const StoryFile& f : view.Files()) out[f.path] = Json::array();
  const kit::StoryInput& in = view.Input();
  auto path_of = [&](int file) -> const std::string& { return view.Files().at(file).path; };
  for (const kit::SourceError& e : in.source.errors) {
    kit::SourcePlace place{e.file, e.line, e.column};
    out[path_of(e.file)].push_back(Diagnostic(view, place, 1, e.message, e.rule));
  }
  for (const kit::Finding& f : view.Lint().findings) {
    // A finding with record 0 is shown at the top of the first file.
    kit::SourcePlace place = f.record == 0
                                 ? kit::SourcePlace{0, 1, 1}
                                 : (f.place ? *f.place : in.SourcePosition(f.record, f.column));
    Json d = Diagnostic(view, place, SeverityCode(f.severity), f.message, f.rule);
    if (Json fix = FixData(view, f); !fix.is_null()) d["data"] = {{"fix", std::move(fix)}};
    out[path_of(place.file)].push_back(std::move(d));
  }
  NameCase(view, out);
  return out;
}

}  // namespace tsuzuri::lsp
