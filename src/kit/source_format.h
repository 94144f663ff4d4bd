// SPDX-License-Identifier: MIT
#pragma once
// The story source: UTF-8 text that authors edit and diff, one record per
// line in record order. Script backslashes are written as they are; "{"
// starts the kit's own escapes:
//   {{ a "{"    {cr} carriage return    {lf} line feed    {tab} {sp} tab, space
//   {} nothing (an empty record, or a line that would start with "#" or "@")
//   {x81 5F} raw bytes, stored as written    {end} the end-marker text
// A line starting with "#" is a comment; a line "@N" makes the next line
// record N (the records skipped are empty). Blank lines are skipped, trailing
// blanks of a line are dropped, and a CR before the line feed is ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/record_image.h"

namespace tsuzuri::kit {

struct SourceRecord {
  int line = 0;                   // 1-based source line; 0 for a record skipped by "@N"
  std::string bytes;              // the record's text in CP932
  std::vector<uint32_t> columns;  // per byte: the 1-based source column it came from
};

struct SourceError {
  int line = 0;
  int column = 0;  // 1-based, in characters
  std::string message;
};

struct ParsedSource {
  std::vector<SourceRecord> records;  // record n at index n - 1
  std::vector<SourceError> errors;
};

ParsedSource ParseSource(std::string_view source);

struct UnpackNote {
  int record = 0;
  std::string message;
};

// The source of the records, chosen so that packing it gives every record's
// text bytes back exactly. Damaged records keep the bytes that are there and
// are named in notes (and in a comment above them).
std::string UnpackToSource(const std::vector<RawRecord>& records, const std::string& file_name,
                           std::vector<UnpackNote>& notes);

}  // namespace tsuzuri::kit
