// SPDX-License-Identifier: MIT
#include <algorithm>
#include <nlohmann/json.hpp>

#include "lsp/features.h"

namespace tsuzuri::lsp {

namespace {

// Answers a hover request with a short Markdown text about the token under the cursor. Hover finds
// the token through SpotOf and TokenAt and chooses by its kind: a name or number shows the start
// of the record it leads to, a variable shows where the story sets and reads it, and a command
// shows its line from kCommands. Other tokens, or none, give null, which tells the client there is
// nothing to show. Completion takes its command descriptions from the same table through
// CommandWhat.
struct CommandLine {
  char letter;
  const char* what;
};

// One line per command letter, as docs/authoring.md describes them.
constexpr CommandLine kCommands[] = {
    {'N', "line break"},
    {'n', "line break"},
    {'P', "page break: wait for the reader; the page is not cleared"},
    {'p', "page break: wait for the reader; the page is not cleared"},
    {'C', "clear the page"},
    {'c', "clear the page"},
    {'/', "show a picture: \\/name/"},
    {'M', "music: \\MPname/ plays, \\MS/ pauses, \\MR/ resumes"},
    {'W', "sound effect: \\WPname/ plays, \\WS/ pauses, \\WR/ resumes"},
    {'#', "go on with a record (\\#12 or \\#{@name}); the rest of this text is dropped"},
    {'[', "a calculation on the story variables: \\[statement]"},
    {'!', "run the first branch when the condition holds, else the second: \\!cond,first,second,"},
    {'?', "a choice block: \\?cond%caption,...@(body)@..."},
    {'=', "open the watch window (for authors)"},
    {'E', "end the program"},
    {'e', "end the program"},
};

const char* const kTraceWhat = "trace: a box after every character, for the rest of this run";

// The first page of a record's source line: up to its first page break.
std::string FirstPage(std::string_view line) {
  // find gives npos, the largest size_t, when a break is missing, so the smaller result is the
  // earlier break; with neither, the min below falls back to the line's length.
  size_t end = std::min(line.find("\\P"), line.find("\\p"));
  std::string page(line.substr(0, std::min(end, line.size())));
  if (page.size() > 400) page = page.substr(0, 400) + "…";
  return page;
}

Json Markdown(const std::string& text, const Json& range) {
  return {{"contents", {{"kind", "markdown"}, {"value", text}}}, {"range", range}};
}

std::string JumpHover(StoryView& view, int record) {
  LinePlace place = view.RecordPlace(record);
  std::string head = "record " + std::to_string(record);
  if (const kit::RecordName* name = view.Input().source.NameOf(record))
    head += " (@" + name->name + ")";
  // This has to come before the lookup below, which uses place.file as an index.
  if (place.file < 0) return head + ": no such record";
  return head + "\n\n```\n" + FirstPage(view.Files()[place.file].lines[place.line]) + "\n```";
}

// Where a variable is set and read, across the story's files.
std::string VariableHover(StoryView& view, const std::string& name) {
  std::string sets;
  std::string reads;
  int shown_sets = 0;
  int shown_reads = 0;
  for (const VariableUse& use : view.Variables()) {
    if (use.name != name) continue;
    std::string& list = use.store ? sets : reads;
    int& shown = use.store ? shown_sets : shown_reads;
    // Sets and reads are counted apart, so each list shows up to 20 places.
    if (++shown > 20) continue;
    // Uses are stored 0-based; the text shows lines and columns counted from 1.
    list += "\n- " + view.Files()[use.file].path + ":" + std::to_string(use.line + 1) + ":" +
            std::to_string(use.start + 1);
  }
  std::string text = "variable " + name;
  // Each item brings its own leading line break, so an empty string means there were no uses.
  text += "\n\nset at:" + (sets.empty() ? std::string(" nowhere") : sets);
  text += "\n\nread at:" + (reads.empty() ? std::string(" nowhere") : reads);
  return text;
}

}  // namespace

const char* CommandWhat(char letter) {
  for (const CommandLine& c : kCommands) {
    if (c.letter == letter) return c.what;
  }
  return nullptr;
}

Json Hover(StoryView& view, const Json& params) {
  Spot spot = SpotOf(view, params);
  if (spot.file < 0) return nullptr;
  const Token* t = TokenAt(view.Scan(spot.file, spot.line), spot.column);
  if (t == nullptr) return nullptr;
  Json range = TokenRange(view, spot.file, spot.line, *t);
  switch (t->kind) {
    case TokenKind::kNameUse: {
      // For a name use the scanner sets text to the bare name, without "{@" and "}", so it can be
      // looked up as it is.
      const kit::RecordName* name = view.FindName(t->text);
      if (name == nullptr) return Markdown("no record is named " + t->text, range);
      return Markdown(JumpHover(view, name->record), range);
    }
    case TokenKind::kJumpNumber:
      return Markdown(JumpHover(view, NumberOf(t->text)), range);
    case TokenKind::kVariable:
      // t->name is the scanner's short form, at most two letters in upper case: hovering "score"
      // looks up "SC".
      return Markdown(VariableHover(view, t->name), range);
    case TokenKind::kCommand: {
      const char* what = CommandWhat(t->letter);
      // The character after this backslash takes more than one byte, so the scanner leaves letter
      // at 0 and the table cannot match it; the token's text is compared instead.
      if (what == nullptr && t->text == "\\ﾃ") what = kTraceWhat;
      if (what == nullptr) return Markdown("not a command: shows a backslash", range);
      return Markdown(std::string("`") + t->text + "`: " + what, range);
    }
    default:
      return nullptr;
  }
}

}  // namespace tsuzuri::lsp
