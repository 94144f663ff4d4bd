// SPDX-License-Identifier: MIT
#include "cli/test_coverage.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "cli/test_report.h"
#include "kit/lint.h"
#include "kit/lint_report.h"

namespace tsuzuri::cli {

namespace {

struct Reached {
  std::set<int> records;
  std::set<std::pair<int, int>> entries;  // record, entry number
};

Reached ReadLog(const std::filesystem::path& log) {
  Reached reached;
  std::ifstream in(log);
  std::string word;
  while (in >> word) {
    int record = 0, entry = 0;
    if (word == "record" && in >> record) reached.records.insert(record);
    if (word == "entry" && in >> record >> entry) reached.entries.insert({record, entry});
  }
  return reached;
}

std::string Place(const std::vector<std::string>& lines, int record) {
  if (record < 1 || record > static_cast<int>(lines.size()) || lines[record - 1].empty()) return "";
  return " (" + lines[record - 1] + ")";
}

}  // namespace

bool ReportCoverage(const std::filesystem::path& story, const std::filesystem::path& log,
                    CoverageReport& report, std::ostream& err) {
  kit::StoryInput in;
  kit::LintResult lint;
  std::ostringstream quiet;
  if (!kit::LoadAndLint(story.string(), "", in, lint, quiet)) {
    err << quiet.str();
    return false;
  }
  Reached reached = ReadLog(log);
  std::vector<std::string> lines = SourceLines(story);
  int last = in.story.end_marker > 0 ? in.story.end_marker - 1 : in.story.Count();
  int records = 0, entries = 0;
  std::string missed;
  nlohmann::json missed_records = nlohmann::json::array();
  nlohmann::json missed_entries = nlohmann::json::array();
  for (int n = 1; n <= last; ++n) {
    if (in.story.records[n - 1].text.empty()) continue;
    ++records;
    if (!reached.records.count(n)) {
      missed += "  record " + std::to_string(n) + Place(lines, n) + ": no test reaches it\n";
      std::string source = n <= static_cast<int>(lines.size()) ? lines[n - 1] : "";
      missed_records.push_back({{"record", n}, {"source", source}});
    }
    for (const kit::ChoiceFact& c : lint.facts[n - 1].choices) {
      ++entries;
      if (reached.entries.count({n, c.entry})) continue;
      missed += "  record " + std::to_string(n) + Place(lines, n) + ": no test chooses entry (" +
                std::to_string(c.entry) + ") " + c.caption + "\n";
      missed_entries.push_back(
          {{"record", n}, {"entry", c.entry}, {"caption", c.caption}, {"column", c.column}});
    }
  }
  int reached_records = records - static_cast<int>(missed_records.size());
  int chosen = entries - static_cast<int>(missed_entries.size());
  report.text = "coverage: " + std::to_string(reached_records) + " of " + std::to_string(records) +
                " records, " + std::to_string(chosen) + " of " + std::to_string(entries) +
                " choice entries\n" + missed;
  nlohmann::json doc = {
      {"records", {{"total", records}, {"reached", reached_records}, {"missed", missed_records}}},
      {"entries", {{"total", entries}, {"chosen", chosen}, {"missed", missed_entries}}}};
  report.json = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return true;
}

}  // namespace tsuzuri::cli
