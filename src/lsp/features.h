// SPDX-License-Identifier: MIT
#pragma once
// What the server answers, one file per feature: each takes the story the
// request's document belongs to and the request's params, and returns the
// result as the protocol shapes it.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "lsp/story_view.h"
#include "lsp/text_position.h"

namespace tsuzuri::lsp {

using Json = nlohmann::json;

// A request the server refuses, with the protocol's error code.
struct RequestError {
  int code = 0;
  std::string message;
};
inline constexpr int kInvalidParams = -32602;
inline constexpr int kRequestFailed = -32803;

// Where a request points: a file of the story and a place in it.
struct Spot {
  int file = 0;
  int line = 0;    // 0-based
  int column = 0;  // 0-based character
};

// params.textDocument and params.position as a spot; file -1 when the
// document is not part of this story.
Spot SpotOf(StoryView& view, const Json& params);
Json RangeJson(StoryView& view, int file, int line, int start, int end);  // start, end: characters
Json TokenRange(StoryView& view, int file, int line, const Token& token);
Json LocationJson(StoryView& view, int file, const Json& range);

// diagnostics.cpp: every file of the story, by path, with its diagnostics.
std::map<std::string, Json> Diagnose(StoryView& view);
// navigation.cpp
Json Definition(StoryView& view, const Json& params);
Json References(StoryView& view, const Json& params);
// hover.cpp
Json Hover(StoryView& view, const Json& params);
// What a command letter does, in a line; nullptr for no command.
const char* CommandWhat(char letter);
// completion.cpp
Json Completion(StoryView& view, const Json& params);
// rename.cpp: the edits, or the reason it refuses.
Json Rename(StoryView& view, const Json& params, RequestError& error);
// structure.cpp
Json DocumentSymbols(StoryView& view, const Json& params);
Json FoldingRanges(StoryView& view, const Json& params);
// semantic_tokens.cpp
Json SemanticTokenLegend();
Json SemanticTokens(StoryView& view, const Json& params);
// code_actions.cpp
Json CodeActions(StoryView& view, const Json& params);

}  // namespace tsuzuri::lsp
