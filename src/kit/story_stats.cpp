// SPDX-License-Identifier: MIT
#include "kit/story_stats.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "core/choice/choice_entries.h"
#include "core/runner/commands.h"
#include "core/store/record_file.h"
#include "kit/lint_report.h"
#include "kit/lint_stmt.h"
#include "kit/story_input.h"

namespace tsuzuri::kit {

namespace {

using runner::CommandKind;

// Counts a story's figures in one pass over its records and writes them as text or JSON. CountText
// scans a record for backslashes and hands each known command to CountCommand, whose helpers add
// to the shared StoryStats and name set and return the index where scanning resumes. Each helper
// expects the backslash at i and the letter at i + 1, and must return an index above i, or the
// scan would never end. Media names come from the lint result instead, so linting has to precede
// counting.
size_t Past(TextView t, size_t from, char16_t c) {
  size_t at = t.find(c, from);
  // With no closing mark the rest of the record belongs to the command, and the scan ends there.
  return at == TextView::npos ? t.size() : at + 1;
}

void AddNames(const Text& stmt, std::set<std::string>& names) {
  for (const NameUse& use : CheckStatement(stmt + u" ").uses) names.insert(use.name);
}

// Index past a calculation or a condition whose letter is at i + 1, with the
// variables it names.
size_t CountStatement(TextView t, size_t i, CommandKind kind, std::set<std::string>& names) {
  // A condition ends at its first comma, so its branches are left for CountText to scan, commands
  // inside them included.
  size_t end = Past(t, i + 2, kind == CommandKind::kCalculation ? u']' : u',');
  Text stmt(t.substr(i + 2, end - i - 2));
  // The cut includes the closing mark unless the record ended first, so the last character is
  // tested before it is dropped.
  if (!stmt.empty() && (stmt.back() == u']' || stmt.back() == u',')) stmt.pop_back();
  AddNames(stmt, names);
  return end;
}

// Index past the entries of a choice block whose letter is at i + 1; the
// captions count as characters.
size_t CountChoice(TextView t, size_t i, StoryStats& stats, std::set<std::string>& names) {
  choice::EntryList list = choice::ScanEntries(t.substr(i + 2));
  ++stats.choices;
  stats.entries += static_cast<int>(list.entries.size());
  for (const choice::BlockEntry& e : list.entries) {
    stats.characters += e.caption.size();
    if (!e.cond.empty()) AddNames(e.cond, names);
  }
  // close counts from i + 2, where the scan began: with i = 10 and close = 7 the closing mark is
  // at 19 and scanning resumes at 20.
  return i + 2 + list.close + 1;
}

// Index past the jump whose letter is at i + 1 and its record number.
size_t PastJump(TextView t, size_t i) {
  // The number must be skipped here, or its digits would count as characters. With i = 4 and "-1"
  // at 6 and 7, the result is 8.
  i += 2;
  while (i < t.size() && (t[i] == u'-' || (t[i] >= u'0' && t[i] <= u'9'))) ++i;
  return i;
}

// Index past the command whose letter is at i + 1, counted.
size_t CountCommand(TextView t, size_t i, CommandKind kind, StoryStats& stats,
                    std::set<std::string>& names) {
  switch (kind) {
    case CommandKind::kPageBreak:
      ++stats.pages;
      return i + 2;
    case CommandKind::kEnd:
      ++stats.endings;
      return i + 2;
    case CommandKind::kPicture:
    case CommandKind::kMusic:
    case CommandKind::kSound:
      // The file name runs to the slash and is not counted as text.
      return Past(t, i + 2, u'/');
    case CommandKind::kCalculation:
    case CommandKind::kConditional:
      return CountStatement(t, i, kind, names);
    case CommandKind::kChoice:
      return CountChoice(t, i, stats, names);
    case CommandKind::kJump:
      return PastJump(t, i);
    default:
      // Whatever follows the letter is scanned as ordinary text.
      return i + 2;
  }
}

// The separators of branches and bodies are not text; a line break in the
// record is not either.
bool CountsAsCharacter(char16_t c) {
  // Judged one character at a time without context, so a comma or bracket in plain prose is left
  // out too.
  return c != kCarriageReturn && c != u',' && c != u'(' && c != u')' && c != u'@';
}

// Counts one record's text as written: the commands, and the characters
// outside them (branches and bodies are text like any other).
void CountText(TextView t, StoryStats& stats, std::set<std::string>& names) {
  size_t i = 0;
  while (i < t.size()) {
    char16_t c = t[i];
    // A backslash that ends the record has no letter to read and counts as a character.
    if (c != kBackslash || i + 1 >= t.size()) {
      if (CountsAsCharacter(c)) ++stats.characters;
      ++i;
      continue;
    }
    const runner::Command* command = runner::FindCommand(t[i + 1]);
    // An unknown letter is skipped together with its backslash, uncounted.
    i = command == nullptr ? i + 2 : CountCommand(t, i, command->kind, stats, names);
  }
}

}  // namespace

// shape must come from linting this same story: facts is indexed by record number less one, like
// records.
StoryStats CountStory(const Story& story, const LintResult& shape) {
  StoryStats stats;
  stats.records = story.StoryRecords();
  std::set<std::string> names;
  std::set<std::string> media;
  for (int n = 1; n <= stats.records; ++n) {
    const StoryRecord& rec = story.records[n - 1];
    CountText(rec.text, stats, names);
    stats.fullest.push_back({n, rec.bytes});
    for (const std::string& m : shape.facts[n - 1].media) media.insert(m);
  }
  // Stable, so equally full records stay in record order.
  std::stable_sort(stats.fullest.begin(), stats.fullest.end(),
                   [](const RecordFill& a, const RecordFill& b) { return a.bytes > b.bytes; });
  // The test matters: resizing a shorter list would pad it with records numbered 0.
  if (stats.fullest.size() > 5) stats.fullest.resize(5);
  stats.variables.assign(names.begin(), names.end());
  stats.media.assign(media.begin(), media.end());
  return stats;
}

namespace {

// Each item brings its own leading space, so an empty list leaves nothing after the colon.
std::string List(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += " " + item;
  return out;
}

}  // namespace

void WriteStats(const StoryStats& stats, std::ostream& out) {
  out << "records     " << stats.records << '\n'
      << "pages       " << stats.pages << " page breaks\n"
      << "characters  " << stats.characters << '\n'
      << "fullest    ";
  for (const RecordFill& f : stats.fullest) {
    // Without the cast, size_t arithmetic would turn an overfull record's negative remainder into
    // a huge number.
    out << " record " << f.record << ": " << store::kMaxTextBytes - static_cast<int>(f.bytes)
        << " bytes left;";
  }
  out << '\n'
      << "choices     " << stats.choices << " with " << stats.entries << " entries\n"
      << "endings     " << stats.endings << '\n'
      << "variables   " << stats.variables.size() << ':' << List(stats.variables) << '\n'
      << "media       " << stats.media.size() << ':' << List(stats.media) << '\n';
}

void WriteStatsJson(const StoryStats& stats, std::ostream& out) {
  // Made an array explicitly, so a story without records gives [] and not null.
  nlohmann::json fullest = nlohmann::json::array();
  for (const RecordFill& f : stats.fullest) {
    fullest.push_back({{"record", f.record},
                       {"bytes", f.bytes},
                       {"bytes_left", store::kMaxTextBytes - static_cast<int>(f.bytes)}});
  }
  nlohmann::json doc = {
      {"records", stats.records}, {"pages", stats.pages},         {"characters", stats.characters},
      {"fullest", fullest},       {"choices", stats.choices},     {"entries", stats.entries},
      {"endings", stats.endings}, {"variables", stats.variables}, {"media", stats.media}};
  // Written on one line with UTF-8 kept as it is; invalid bytes are replaced, where the default
  // handler would throw.
  out << doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

int StatsPath(const std::string& path, const std::string& source_path, bool json, std::ostream& out,
              std::ostream& err) {
  StoryInput in;
  LintResult lint;
  // On failure nothing has been written to out yet. Lint findings alone do not change the exit
  // status here.
  if (!LoadAndLint(path, source_path, in, lint, err)) return 1;
  StoryStats stats = CountStory(in.story, lint);
  if (json) {
    WriteStatsJson(stats, out);
  } else {
    WriteStats(stats, out);
  }
  return 0;
}

}  // namespace tsuzuri::kit
