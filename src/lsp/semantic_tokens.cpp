// SPDX-License-Identifier: MIT
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// The legend's order: a token's type is its index here.
constexpr const char* kTypes[] = {"keyword", "variable", "label",   "operator",
                                  "number",  "string",   "comment", "macro"};

// The numbers are indexes into kTypes, which clients receive as the legend. Reordering that array
// or inserting into it means changing these too.
int TypeOf(TokenKind kind) {
  switch (kind) {
    case TokenKind::kCommand:
      return 0;
    case TokenKind::kVariable:
      return 1;
    case TokenKind::kNameDef:
    case TokenKind::kNameUse:
      return 2;
    case TokenKind::kOperator:
      return 3;
    case TokenKind::kNumber:
    case TokenKind::kJumpNumber:
      return 4;
    case TokenKind::kText:
    case TokenKind::kMedia:
      return 5;
    case TokenKind::kComment:
      return 6;
    case TokenKind::kDirective:
    case TokenKind::kEscape:
      return 7;
  }
  return 5;
}

}  // namespace

Json SemanticTokenLegend() {
  Json types = Json::array();
  for (const char* t : kTypes) types.push_back(t);
  return {{"tokenTypes", types}, {"tokenModifiers", Json::array()}};
}

// Each token becomes five numbers: line delta, start delta, length, type and modifiers. The deltas
// count from the token sent before it, so tokens must come in order.
Json SemanticTokens(StoryView& view, const Json& params) {
  Json data = Json::array();
  int file = view.FileOf(PathFromUri(params.at("textDocument").at("uri").get<std::string>()));
  if (file < 0) return {{"data", data}};
  int last_line = 0;
  int last_start = 0;
  for (int line = 0; line < static_cast<int>(view.Files()[file].lines.size()); ++line) {
    std::string_view text = view.Files()[file].lines[line];
    for (const Token& t : view.ScanOnce(file, line).tokens) {
      int start = Utf16Units(text, t.start);
      // Measured between two UTF-16 positions because one character can take two units.
      int length = Utf16Units(text, t.start + t.length) - start;
      // Skipped before last_line and last_start move, so the next delta still counts from a token
      // the client has received.
      if (length <= 0) continue;
      int delta_line = line - last_line;
      data.push_back(delta_line);
      data.push_back(delta_line == 0 ? start - last_start : start);
      data.push_back(length);
      data.push_back(TypeOf(t.kind));
      data.push_back(0);
      last_line = line;
      last_start = start;
    }
  }
  return {{"data", std::move(data)}};
}

}  // namespace tsuzuri::lsp
