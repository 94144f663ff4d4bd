// SPDX-License-Identifier: MIT
#pragma once
// Command-line errors as the programs say them: the program's (and the
// command's) name first, CLI11's own words replaced where they mislead, then
// where to read more. Shared by tsuzuri and tsuzuri-cli.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <string>

#include "script/player_args.h"

namespace tsuzuri::args {

// The first line: "tsuzuri-cli run: --start: a record number from 1 to 32767,
// not "abc"". program is the executable's name.
std::string UsageMessage(const CLI::App& app, const CLI::ParseError& error,
                         const std::string& program);

// --help and --version print to out and give 0; anything else prints the
// message and "Try 'PROGRAM --help'." to err and gives script::kUsageStatus.
int ReportParseError(const CLI::App& app, const CLI::ParseError& error, const std::string& program,
                     std::ostream& out, std::ostream& err);

// Option values checked with words that say what the option means.
CLI::Validator RecordNumberCheck();  // 1 to 32767
CLI::Validator SecondsCheck();       // a number, 0 or more
// A byte count, 0 or more, with an optional unit (kB = 1000, KiB = 1024, MB,
// MiB...), turned into the plain number; use it with transform().
CLI::Validator ByteSizeCheck();

}  // namespace tsuzuri::args
