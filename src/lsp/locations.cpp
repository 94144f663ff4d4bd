// SPDX-License-Identifier: MIT
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

// Turns the request's position, counted in UTF-16 units, into a character column of the story's
// line. file is -1 both for a document outside this story and for a line outside the document, so
// callers test file before they use line or column.
Spot SpotOf(StoryView& view, const Json& params) {
  Spot spot;
  spot.file = view.FileOf(PathFromUri(params.at("textDocument").at("uri").get<std::string>()));
  spot.line = params.at("position").at("line").get<int>();
  int units = params.at("position").at("character").get<int>();
  if (spot.file < 0) return spot;
  const auto& lines = view.Files()[spot.file].lines;
  if (spot.line < 0 || spot.line >= static_cast<int>(lines.size())) {
    spot.file = -1;
    return spot;
  }
  spot.column = CharsAt(lines[spot.line], units);
  return spot;
}

Json RangeJson(StoryView& view, int file, int line, int start, int end) {
  const auto& lines = view.Files().at(file).lines;
  // A line past the end of the file is measured as empty text instead of being indexed.
  std::string_view text = line < static_cast<int>(lines.size()) ? lines[line] : "";
  return {{"start", {{"line", line}, {"character", Utf16Units(text, start)}}},
          {"end", {{"line", line}, {"character", Utf16Units(text, end)}}}};
}

// The end is exclusive: start 4 and length 3 give characters 4 to 7, which RangeJson turns into
// UTF-16 units.
Json TokenRange(StoryView& view, int file, int line, const Token& token) {
  return RangeJson(view, file, line, token.start, token.start + token.length);
}

Json LocationJson(StoryView& view, int file, const Json& range) {
  return {{"uri", UriFromPath(view.Files().at(file).path)}, {"range", range}};
}

}  // namespace tsuzuri::lsp
