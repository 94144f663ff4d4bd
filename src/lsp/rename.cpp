// SPDX-License-Identifier: MIT
#include <cctype>
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// A record name: letters, digits, "_", "-", "." or non-ASCII, not first a
// digit, and not "include".
bool IsRecordName(const std::string& name) {
  // The cast matters: a non-ASCII byte can be negative as a char, and std::isdigit is undefined
  // for such values.
  if (name.empty() || name == "include" || std::isdigit(static_cast<unsigned char>(name[0])))
    return false;
  for (unsigned char c : name) {
    // Bytes from 0x80 up pass unchecked, which lets UTF-8 names through. "part-2" is accepted;
    // "2part" and "a b" are not.
    if (c < 0x80 && !std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

// A variable: one or two ASCII letters.
bool IsVariableName(const std::string& name) {
  if (name.empty() || name.size() > 2) return false;
  for (unsigned char c : name) {
    if (!std::isalpha(c)) return false;
  }
  return true;
}

// The edits that write replacement over every token matching, across all files.
template <typename Match>
Json EditAll(StoryView& view, const std::string& replacement, Match match) {
  Json changes = Json::object();
  for (int file = 0; file < static_cast<int>(view.Files().size()); ++file) {
    Json edits = Json::array();
    for (int line = 0; line < static_cast<int>(view.Files()[file].lines.size()); ++line) {
      // The range binds to a member of the temporary scan, which keeps the whole scan alive until
      // the loop over its tokens ends.
      for (const Token& t : view.ScanOnce(file, line).tokens) {
        if (!match(t)) continue;
        bool use = t.kind == TokenKind::kNameUse;
        // A use covers "{@name}", but only the bare name may be replaced, or the braces and "@"
        // would be lost. For "{@ab}" at 10, with length 5, the edit runs from 12 to 14.
        int start = use ? t.start + 2 : t.start;
        int end = use ? t.start + t.length - 1 : t.start + t.length;
        edits.push_back(
            {{"range", RangeJson(view, file, line, start, end)}, {"newText", replacement}});
      }
    }
    // Files without a match get no entry in the result.
    if (!edits.empty()) changes[UriFromPath(view.Files()[file].path)] = std::move(edits);
  }
  return {{"changes", std::move(changes)}};
}

}  // namespace

// A refusal returns null and fills error; the caller tells it from an answer by error.code, which
// stays 0 on success.
Json Rename(StoryView& view, const Json& params, RequestError& error) {
  Spot spot = SpotOf(view, params);
  std::string to = params.at("newName").get<std::string>();
  const Token* t = spot.file < 0 ? nullptr : TokenAt(view.Scan(spot.file, spot.line), spot.column);
  if (t == nullptr) {
    error = {kRequestFailed, "only a record name or a variable can be renamed"};
    return nullptr;
  }
  if (t->kind == TokenKind::kNameUse || t->kind == TokenKind::kNameDef) {
    if (!IsRecordName(to)) {
      error = {kInvalidParams, "\"" + to + "\" is not a record name"};
      return nullptr;
    }
    // Renaming to the same name is let through; without the first test FindName would find the
    // record itself and report a clash.
    if (to != t->text && view.FindName(to) != nullptr) {
      error = {kRequestFailed, "a record is already named \"" + to + "\""};
      return nullptr;
    }
    std::string from = t->text;
    return EditAll(view, to, [&](const Token& x) {
      return (x.kind == TokenKind::kNameUse || x.kind == TokenKind::kNameDef) && x.text == from;
    });
  }
  if (t->kind == TokenKind::kVariable) {
    if (!IsVariableName(to)) {
      error = {kInvalidParams, "\"" + to + "\" is not a variable: one or two letters"};
      return nullptr;
    }
    // Matching goes by the name the player reads, not by the spelling in the source, so mentions
    // of one variable that are written differently change together. The new spelling goes in as
    // typed.
    std::string from = t->name;
    return EditAll(
        view, to, [&](const Token& x) { return x.kind == TokenKind::kVariable && x.name == from; });
  }
  error = {kRequestFailed, "only a record name or a variable can be renamed"};
  return nullptr;
}

}  // namespace tsuzuri::lsp
