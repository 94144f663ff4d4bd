// SPDX-License-Identifier: MIT
#pragma once
// Command-line errors as the programs say them: the parser's own words
// replaced where they mislead. Shared by tsuzuri and tsuzuri-cli.

#include <string>
#include <vector>

#include "args/command.h"

namespace tsuzuri::args {

// What the parser said of a command line it could not take, and where.
struct ParseFailure {
  enum class Kind { kExtras, kArgumentMismatch, kConversion, kValidation, kOther };
  Kind kind = Kind::kOther;
  std::string what;               // the parser's own words
  std::vector<std::string> left;  // the words the failed command did not take
  bool wants_command = false;     // it needs a subcommand and got none
  std::string commands;           // its subcommands, ", " between them
};

// The reason after "tsuzuri-cli run: ", e.g. "--start: a record number from
// 1 to 32767, not "abc"".
std::string UsageReason(const ParseFailure& failure);

// Option values checked with words that say what the option means.
Validator RecordNumberCheck();  // 1 to 32767
Validator SecondsCheck();       // a number, 0 or more
// A byte count, 0 or more, with an optional unit (kB = 1000, KiB = 1024, MB,
// MiB...), turned into the plain number; use it with Transform().
Validator ByteSizeCheck();

// "64MiB" -> "67108864", the parser's reading of a size with a unit; false
// when text is none.
bool ApplySizeUnit(std::string& text);

}  // namespace tsuzuri::args
