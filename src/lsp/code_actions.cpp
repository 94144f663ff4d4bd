// SPDX-License-Identifier: MIT
#include <charconv>
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// Turns the diagnostics that come with a code action request into quick fixes, at most one for
// each diagnostic. CodeActions finds the story file, then picks a fixer by the diagnostic's code:
// the two name fixers scan the line again to find the token at the diagnostic's start, while
// LintFix copies an edit already held in the diagnostic's data. A fixer returns null when it has
// nothing to offer, and nulls are left out of the answer. Each fix replaces a single range in the
// requested document.
Json QuickFix(const std::string& title, const std::string& uri, const Json& diagnostic,
              const Json& range, const std::string& text) {
  Json edit = {{"changes", {{uri, Json::array({{{"range", range}, {"newText", text}}})}}}};
  return {{"title", title},
          {"kind", "quickfix"},
          {"diagnostics", Json::array({diagnostic})},
          {"isPreferred", true},
          {"edit", std::move(edit)}};
}

// The token a diagnostic's range starts at.
const Token* TokenOf(StoryView& view, int file, const Json& diagnostic, int& line) {
  line = diagnostic.at("range").at("start").at("line").get<int>();
  // The line number comes from the client, so it is checked against the text as it is now before
  // it serves as an index.
  if (line < 0 || line >= static_cast<int>(view.Files()[file].lines.size())) return nullptr;
  int units = diagnostic.at("range").at("start").at("character").get<int>();
  // The client's column counts units while tokens count characters, so CharsAt converts it before
  // the lookup.
  return TokenAt(view.Scan(file, line), CharsAt(view.Files()[file].lines[line], units));
}

// A jump by number to a record that has a name: write the name instead.
Json NumericJumpFix(StoryView& view, int file, const Json& diagnostic) {
  int line = 0;
  const Token* t = TokenOf(view, file, diagnostic, line);
  // The line may have changed since the diagnostic was made; if another kind of token stands here
  // now, no fix is offered.
  if (t == nullptr || t->kind != TokenKind::kJumpNumber) return nullptr;
  int record = 0;
  std::from_chars(t->text.data(), t->text.data() + t->text.size(), record);
  const kit::RecordName* name = view.Input().source.NameOf(record);
  if (name == nullptr) return nullptr;
  // The token is the digits alone, so the "\#" before them stays and "\#12" becomes "\#{@name}".
  return QuickFix("jump by name: {@" + name->name + "}", UriFromPath(view.Files()[file].path),
                  diagnostic, TokenRange(view, file, line, *t), "{@" + name->name + "}");
}

// A name in the wrong letter case: the name as given.
Json NameCaseFix(StoryView& view, int file, const Json& diagnostic) {
  int line = 0;
  const Token* t = TokenOf(view, file, diagnostic, line);
  if (t == nullptr || t->kind != TokenKind::kNameUse || !diagnostic.contains("data"))
    return nullptr;
  std::string name = diagnostic["data"].value("name", "");
  if (name.empty()) return nullptr;
  return QuickFix("write the name as given: " + name, UriFromPath(view.Files()[file].path),
                  diagnostic, TokenRange(view, file, line, *t), "{@" + name + "}");
}

// A lint finding whose advice names one edit: that edit, as the diagnostic carries it.
Json LintFix(StoryView& view, int file, const Json& diagnostic) {
  if (!diagnostic.contains("data") || !diagnostic["data"].is_object()) return nullptr;
  const Json& data = diagnostic["data"];
  if (!data.contains("fix") || !data["fix"].is_object()) return nullptr;
  const Json& fix = data["fix"];
  if (!fix.contains("range") || !fix.contains("newText") || !fix["newText"].is_string())
    return nullptr;
  std::string text = fix["newText"].get<std::string>();
  return QuickFix("write " + text, UriFromPath(view.Files()[file].path), diagnostic, fix["range"],
                  text);
}

}  // namespace

Json CodeActions(StoryView& view, const Json& params) {
  Json out = Json::array();
  int file = view.FileOf(PathFromUri(params.at("textDocument").at("uri").get<std::string>()));
  if (file < 0) return out;
  for (const Json& d : params.at("context").value("diagnostics", Json::array())) {
    // A missing code, or one that is a number, becomes the empty string and so matches neither
    // name fixer.
    std::string code =
        d.contains("code") && d["code"].is_string() ? d["code"].get<std::string>() : "";
    Json fix = nullptr;
    if (code == "numeric-jump") fix = NumericJumpFix(view, file, d);
    if (code == "name-case") fix = NameCaseFix(view, file, d);
    // This also runs when a name fixer declined, so an edit in the data still gets its chance.
    if (fix.is_null()) fix = LintFix(view, file, d);
    if (!fix.is_null()) out.push_back(std::move(fix));
  }
  return out;
}

}  // namespace tsuzuri::lsp
