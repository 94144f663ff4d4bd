// SPDX-License-Identifier: MIT
#pragma once
// test --coverage: the records and choice entries of a story that none of
// its tests reaches, from the logs their runs appended (see CoverageLog).

#include <filesystem>
#include <ostream>
#include <string>

namespace tsuzuri::cli {

struct CoverageReport {
  std::string text;  // "coverage: ..." and a line for each record or entry missed
  std::string json;  // the same as one JSON document
};

// story: the story folder; log: the file the test runs appended to. False,
// with why on err, when the story cannot be read.
bool ReportCoverage(const std::filesystem::path& story, const std::filesystem::path& log,
                    CoverageReport& report, std::ostream& err);

}  // namespace tsuzuri::cli
