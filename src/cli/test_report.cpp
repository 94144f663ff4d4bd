// SPDX-License-Identifier: MIT
#include "cli/test_report.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "kit/source_files.h"
#include "kit/story_input.h"

namespace tsuzuri::cli {

namespace {

namespace fs = std::filesystem;

// Turns transcripts and story sources into short messages for a failed test. Transcripts are split
// by Lines into views of the caller's text, which must outlive them, and FirstDifference compares
// those as plain text while WhereItEnded parses each as JSON. Source places come from parsing the
// story source again and matching records by position. An empty string or list is the common
// answer for "nothing to tell", so the callers here can leave that part out.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Text ending in a newline leaves the loop through its condition, so "a\nb\n" gives two lines
    // and no empty third.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A page's or box's text on one line: line breaks shown as \n.
std::string Visible(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // In a CR LF pair the CR is skipped and the LF writes the mark, so the pair shows as one
    // break; a lone CR or LF shows as one too.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\n' ? std::string("\\n") : std::string(1, text[i]);
  }
  return out;
}

// With exceptions off, a bad line gives a discarded value, which is not an object, and
// WhereItEnded skips it.
nlohmann::json Event(std::string_view line) { return nlohmann::json::parse(line, nullptr, false); }

// " (FILE:LINE)", or "" without a source line.
std::string InSource(const fs::path& story, int record) {
  std::string line = SourceLine(story, record);
  return line.empty() ? "" : " (" + line + ")";
}

}  // namespace

std::vector<std::string> SourceLines(const fs::path& story) {
  std::error_code ec;
  if (fs::exists(story / "msg.txt", ec) && !kit::NewerSource(story, story / "msg.txt").empty())
    return {};
  std::string main = kit::FolderSource(story, ec);
  if (main.empty()) return {};
  kit::ParsedSource parsed;
  std::string reason;
  // One parse error drops all the lines, since records after it might no longer carry the right
  // numbers.
  if (!kit::ReadSourceFiles(main, parsed, reason) || !parsed.errors.empty()) return {};
  std::vector<std::string> lines;
  for (const kit::SourceRecord& rec : parsed.records) {
    std::string file = fs::path(parsed.files[rec.file]).lexically_relative(story).string();
    // A record without a line still takes a slot, which keeps record n at index n - 1.
    lines.push_back(rec.line == 0 ? "" : file + ":" + std::to_string(rec.line));
  }
  return lines;
}

std::string SourceLine(const fs::path& story, int record) {
  // Reads and parses the whole source on each call; for many records, take SourceLines once.
  std::vector<std::string> lines = SourceLines(story);
  if (record < 1 || record > static_cast<int>(lines.size())) return "";
  return lines[record - 1];
}

std::string CapLines(std::string_view text, size_t max_lines) {
  size_t at = 0;
  for (size_t n = 0; n < max_lines; ++n) {
    // Each pass moves at just beyond one more newline. With a limit of 50, a text of 52 lines
    // keeps the first 50 and ends in "… 2 more lines"; one of exactly 50 comes back whole.
    at = text.find('\n', at);
    if (at == std::string_view::npos) return std::string(text);
    ++at;
  }
  if (at >= text.size()) return std::string(text);
  std::vector<std::string_view> rest = Lines(text.substr(at));
  return std::string(text.substr(0, at)) + "… " + std::to_string(rest.size()) + " more lines\n";
}

std::string FirstDifference(std::string_view expected, std::string_view actual) {
  std::vector<std::string_view> want = Lines(expected);
  std::vector<std::string_view> got = Lines(actual);
  // Runs to the longer of the two, so a transcript that merely stops early is reported: with 3
  // lines expected and 2 received, event 3 differs and its actual line is "(none)".
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string_view a = i < want.size() ? want[i] : "(none)";
    std::string_view b = i < got.size() ? got[i] : "(none)";
    if (a == b) continue;
    return "event " + std::to_string(i + 1) + " differs:\n  expected " + std::string(a) +
           "\n  actual   " + std::string(b) + "\n";
  }
  return "";
}

std::string WhereItEnded(std::string_view transcript, const fs::path& story) {
  std::vector<std::string_view> lines = Lines(transcript);
  nlohmann::json box;
  nlohmann::json last;
  for (std::string_view line : lines) {
    nlohmann::json event = Event(line);
    if (!event.is_object()) continue;
    // Copied before the move below empties event. A later box replaces an earlier one, so the last
    // box is the one reported.
    if (event.value("ev", "") == "box") box = event;
    last = std::move(event);
  }
  if (!last.is_object()) return "";
  int record = last.value("record", 0);
  // Both are needed: a box alone may have been dismissed with the run going on, and an error
  // without a box has no text to show.
  if (last.value("why", "") == "error" && box.is_object()) {
    // The box's own record comes first, and the last event's is used when the box names none.
    int at = box.value("record", record);
    return "ended by the box in record " + std::to_string(at) + InSource(story, at) + ": " +
           Visible(box.value("text", "")) + "\n";
  }
  return "stopped in record " + std::to_string(record) + InSource(story, record) + "\n";
}

}  // namespace tsuzuri::cli
