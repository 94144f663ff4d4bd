// SPDX-License-Identifier: MIT
#pragma once
// The story source: UTF-8 text that authors edit and diff, one record per
// line in record order. Script backslashes are written as they are; "{"
// starts the kit's own escapes:
//   {{ a "{"    {cr} carriage return    {lf} line feed    {tab} {sp} tab, space
//   {} nothing (an empty record, or a line that would start with "#" or "@")
//   {x81 5F} raw bytes, stored as written    {end} the end-marker text
//   {@name} after "\#": the number of the record that carries that name
// A line starting with "#" is a comment; "# lint-allow RULE ..." before a
// record turns those lint rules off for that record. A line "@N" makes the next line
// record N (the records skipped are empty); "@name" gives the next record a
// name; "@include FILE" reads FILE's lines in its place. Blank lines are
// skipped, trailing blanks of a line are dropped, and a CR before the line
// feed is ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/record_image.h"

namespace tsuzuri::kit {

// The text that ends every record in msg.txt; the source writes it "{end}".
inline constexpr std::string_view kEndMarkerText = "--- This End Of REC. --- By Q-VORN!";

// A place in the source: file is an index into ParsedSource::files; line and
// column are 1-based, the column in characters.
struct SourcePlace {
  int file = 0;
  int line = 0;
  int column = 0;
};

// A "{@name}" in a record: the digits pack put in its place.
struct RecordNameUse {
  std::string name;
  SourcePlace place;    // of the "{"
  uint32_t offset = 0;  // byte offset of the digits in the record's text
  uint32_t size = 0;    // bytes of digits
};

struct SourceRecord {
  int file = 0;                      // index into ParsedSource::files
  int line = 0;                      // 1-based source line; 0 for a record skipped by "@N"
  std::string bytes;                 // the record's text in CP932
  std::vector<uint32_t> columns;     // per byte: the 1-based source column it came from
  std::vector<RecordNameUse> uses;   // in the order they stand
  std::vector<std::string> allowed;  // rule ids a "# lint-allow" line before it names
  SourcePlace allow_place;           // of the last such line
};

// A "#" line that holds a script command: likely a record taken for a comment.
struct CommentedCommand {
  SourcePlace place;  // of the command's backslash
  int record = 0;     // the record that follows the line
};

// "@name" before a record.
struct RecordName {
  std::string name;
  int record = 0;  // the record it names, 1-based
  SourcePlace place;
  int uses = 0;  // how many "{@name}" name it
};

struct SourceError {
  int line = 0;
  int column = 0;  // 1-based, in characters
  std::string message;
  int file = 0;      // index into ParsedSource::files
  std::string rule;  // a lint rule id
  int record = 0;    // the record the line gives or precedes, 0 when none
};

struct ParsedSource {
  std::vector<std::string> files;     // files[0] is the source itself, then includes in order
  std::vector<SourceRecord> records;  // record n at index n - 1
  std::vector<RecordName> names;      // in the order they are given
  std::vector<SourceError> errors;
  std::vector<CommentedCommand> commented;  // in source order

  // "FILE:LINE:COLUMN", as every message names a place.
  std::string Where(int file, int line, int column) const;
  std::string Where(const SourceError& e) const { return Where(e.file, e.line, e.column); }
  // The record names, "" when none was given.
  const RecordName* NameOf(int record) const;
  const RecordName* Find(std::string_view name) const;
};

// An included file's text, found from the file that includes it.
struct IncludedFile {
  std::string shown;  // its name as messages give it
  std::string key;    // the same for the same file, to find an include cycle
  std::string text;
};
class IncludeReader {
 public:
  virtual ~IncludeReader() = default;
  // The key of a file named as messages name it (the source itself, say).
  virtual std::string Key(const std::string& shown) const = 0;
  // Reads the file that line "@include named" of including_file names; false,
  // with a reason, when it cannot or may not be read.
  virtual bool Read(const std::string& including_file, const std::string& named, IncludedFile& file,
                    std::string& reason) const = 0;
};

// The source, named file_name in messages. Without a reader "@include" is an
// error; names are resolved across every file.
ParsedSource ParseSource(std::string_view source, const std::string& file_name = "",
                         const IncludeReader* read_include = nullptr);

struct UnpackNote {
  int record = 0;
  std::string message;
};

enum class JumpNames { kNamed, kNumbers };

// The source of the records, chosen so that packing it gives every record's
// text bytes back exactly. Damaged records keep the bytes that are there and
// are named in notes (and in a comment above them). With kNamed every record a
// jump reaches gets a name ("@r12") and the jumps name it.
std::string UnpackToSource(const std::vector<RawRecord>& records, const std::string& file_name,
                           std::vector<UnpackNote>& notes, JumpNames names = JumpNames::kNamed);

// The name unpack gives record n.
std::string UnpackedName(int record);

}  // namespace tsuzuri::kit
