// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cctype>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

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
  int line = std::max(place.line, 1) - 1;
  int column = std::max(place.column, 1) - 1;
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

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "{@Cave}" where only "@cave" is given: pack refuses it, this says which was meant.
void NameCase(StoryView& view, int file, std::map<std::string, Json>& out) {
  const auto& names = view.Input().source.names;
  for (int line = 0; line < static_cast<int>(view.Files()[file].lines.size()); ++line) {
    for (const Token& t : view.Scan(file, line).tokens) {
      if (t.kind != TokenKind::kNameUse || view.Input().source.Find(t.text) != nullptr) continue;
      auto same = std::find_if(names.begin(), names.end(), [&](const kit::RecordName& n) {
        return Lower(n.name) == Lower(t.text);
      });
      if (same == names.end()) continue;
      Json d = {{"range", TokenRange(view, file, line, t)},
                {"severity", 2},
                {"source", "tsuzuri"},
                {"code", "name-case"},
                {"message", "the record name \"" + t.text + "\" is given as \"" + same->name +
                                "\": names differ by letter case"},
                {"data", {{"name", same->name}}}};
      out[view.Files()[file].path].push_back(std::move(d));
    }
  }
}

}  // namespace

std::map<std::string, Json> Diagnose(StoryView& view) {
  std::map<std::string, Json> out;
  for (const StoryFile& f : view.Files()) out[f.path] = Json::array();
  const kit::StoryInput& in = view.Input();
  auto path_of = [&](int file) -> const std::string& { return view.Files().at(file).path; };
  for (const kit::SourceError& e : in.source.errors) {
    kit::SourcePlace place{e.file, e.line, e.column};
    out[path_of(e.file)].push_back(Diagnostic(view, place, 1, e.message, e.rule));
  }
  for (const kit::Finding& f : view.Lint().findings) {
    kit::SourcePlace place =
        f.record == 0 ? kit::SourcePlace{0, 1, 1}
                      : (f.place ? *f.place : in.SourcePosition(f.record, f.column));
    out[path_of(place.file)].push_back(
        Diagnostic(view, place, SeverityCode(f.severity), f.message, f.rule));
  }
  for (int file = 0; file < static_cast<int>(view.Files().size()); ++file)
    NameCase(view, file, out);
  return out;
}

}  // namespace tsuzuri::lsp
