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

// Measures a story against the log its test runs left. ReadLog gathers the log into sets, so a
// record reached by several runs counts once. ReportCoverage then walks the story in record order
// and feeds a Tally, which counts everything it is given and keeps what the sets lack. The text
// and the JSON come from those same counts, so Report must be called after the walk.
struct Reached {
  std::set<int> records;
  std::set<std::pair<int, int>> entries;  // record, entry number
};

Reached ReadLog(const std::filesystem::path& log) {
  Reached reached;
  std::ifstream in(log);
  std::string word;
  // Reads words, not lines: "record 5" and "entry 5 2" are the forms kept, and other words are
  // passed over. A number that does not parse fails the stream and ends the reading. A log that
  // cannot be opened gives empty sets, so everything counts as missed.
  while (in >> word) {
    int record = 0, entry = 0;
    if (word == "record" && in >> record) reached.records.insert(record);
    if (word == "entry" && in >> record >> entry) reached.entries.insert({record, entry});
  }
  return reached;
}

// The story's records and entries counted against what the runs reached.
class Tally {
 public:
  Tally(Reached reached, std::vector<std::string> lines)
      : reached_(std::move(reached)), lines_(std::move(lines)) {}

  // Expects one call per record, as a second call for the same n would raise the total again.
  void Record(int n) {
    ++records_;
    if (reached_.records.count(n)) return;
    missed_ += "  record " + std::to_string(n) + Place(n) + ": no test reaches it\n";
    missed_records_.push_back({{"record", n}, {"source", Line(n)}});
  }

  void Entry(int n, const kit::ChoiceFact& c) {
    ++entries_;
    // Matches on the entry's own number, not on its position in the list.
    if (reached_.entries.count({n, c.entry})) return;
    missed_ += "  record " + std::to_string(n) + Place(n) + ": no test chooses entry (" +
               std::to_string(c.entry) + ") " + c.caption + "\n";
    missed_entries_.push_back(
        {{"record", n}, {"entry", c.entry}, {"caption", c.caption}, {"column", c.column}});
  }

  CoverageReport Report() const {
    // Taken from the misses, not from the log's size, so logged numbers the story does not have
    // cannot raise it: 10 records with 3 missed give 7.
    int reached = records_ - static_cast<int>(missed_records_.size());
    int chosen = entries_ - static_cast<int>(missed_entries_.size());
    CoverageReport report;
    report.text = "coverage: " + std::to_string(reached) + " of " + std::to_string(records_) +
                  " records, " + std::to_string(chosen) + " of " + std::to_string(entries_) +
                  " choice entries\n" + missed_;
    nlohmann::json doc = {
        {"records", {{"total", records_}, {"reached", reached}, {"missed", missed_records_}}},
        {"entries", {{"total", entries_}, {"chosen", chosen}, {"missed", missed_entries_}}}};
    // The replace handler keeps a caption with invalid UTF-8 from making dump throw; the bad bytes
    // become replacement characters.
    report.json = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return report;
  }

 private:
  std::string Line(int n) const {
    // lines_ is empty when the story has no usable source, so the range check is what lets a
    // report go out without places.
    return n >= 1 && n <= static_cast<int>(lines_.size()) ? lines_[n - 1] : "";
  }
  std::string Place(int n) const { return Line(n).empty() ? "" : " (" + Line(n) + ")"; }

  Reached reached_;
  std::vector<std::string> lines_;
  int records_ = 0;
  int entries_ = 0;
  std::string missed_;
  nlohmann::json missed_records_ = nlohmann::json::array();
  nlohmann::json missed_entries_ = nlohmann::json::array();
};

}  // namespace

bool ReportCoverage(const std::filesystem::path& story, const std::filesystem::path& log,
                    CoverageReport& report, std::ostream& err) {
  kit::StoryInput in;
  kit::LintResult lint;
  // Collects what the loader writes, to be shown only if loading fails; for a story that loads it
  // is dropped.
  std::ostringstream quiet;
  if (!kit::LoadAndLint(story.string(), "", in, lint, quiet)) {
    err << quiet.str();
    return false;
  }
  Tally tally(ReadLog(log), SourceLines(story));
  int last = in.story.StoryRecords();
  for (int n = 1; n <= last; ++n) {
    // Records without text are left out of the total too, so they count neither as reached nor as
    // missed. Records are numbered from 1, while both vectors are indexed from 0.
    if (in.story.records[n - 1].text.empty()) continue;
    tally.Record(n);
    for (const kit::ChoiceFact& c : lint.facts[n - 1].choices) tally.Entry(n, c);
  }
  report = tally.Report();
  return true;
}

}  // namespace tsuzuri::cli
