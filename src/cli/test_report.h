// SPDX-License-Identifier: MIT
#pragma once
// Why a story test failed, in a few lines an author can act on: the first
// event that differs, the box that ended the run, where in the source the
// run stood, and diffs cut short.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tsuzuri::cli {

inline constexpr size_t kMaxReportLines = 50;

// text cut after max_lines lines, with "… N more lines" in place of the rest.
std::string CapLines(std::string_view text, size_t max_lines = kMaxReportLines);

// "event N differs:" with the expected and the actual line (a missing one
// shown as "(none)"); "" when the transcripts are the same.
std::string FirstDifference(std::string_view expected, std::string_view actual);

// What the transcript's end says: a box that ended the run, with its text,
// record and source line, or else the record the run stood in. story is the
// folder whose source gives the lines ("" lines where it has none).
std::string WhereItEnded(std::string_view transcript, const std::filesystem::path& story);

// "FILE:LINE" of record in the folder's story source, the file named from
// the folder; "" when there is none, it does not pack, or msg.txt was packed
// before its last edit.
std::string SourceLine(const std::filesystem::path& story, int record);
// The same for every record, record n at n - 1; empty when there is no source.
std::vector<std::string> SourceLines(const std::filesystem::path& story);

}  // namespace tsuzuri::cli
