// SPDX-License-Identifier: MIT
#pragma once
// The figures of a story an author asks for: how long it is, how full its
// records are, how many choices, endings, variables and media it has.

#include <ostream>
#include <string>
#include <vector>

#include "kit/lint.h"
#include "kit/story.h"

namespace tsuzuri::kit {

struct RecordFill {
  int record = 0;
  size_t bytes = 0;  // of the 254 a record holds
};

struct StoryStats {
  int records = 0;                  // before the end marker
  int pages = 0;                    // page breaks
  size_t characters = 0;            // characters the reader sees, commands left out
  std::vector<RecordFill> fullest;  // the fullest records, fullest first (at most 5)
  int choices = 0;
  int entries = 0;
  int endings = 0;                     // end commands
  std::vector<std::string> variables;  // set or read, sorted
  std::vector<std::string> media;      // named, sorted, once each
};

StoryStats CountStory(const Story& story, const LintResult& shape);

void WriteStats(const StoryStats& stats, std::ostream& out);
void WriteStatsJson(const StoryStats& stats, std::ostream& out);

// The stats command: loads, counts, writes; the exit status.
int StatsPath(const std::string& path, const std::string& source_path, bool json, std::ostream& out,
              std::ostream& err);

}  // namespace tsuzuri::kit
