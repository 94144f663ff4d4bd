// SPDX-License-Identifier: MIT
#pragma once
// Running a program and reading its --help, for the tests that hold the man
// pages and completions to it.

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace tsuzuri::testing {

// What the program wrote on standard output, its input at its end.
inline std::string Output(const std::vector<std::string>& args) { return RunProcess(args).out; }

// The --help of program, or of one of its commands ("" for none).
inline std::string Help(const std::string& program, const std::string& command = "") {
  if (command.empty()) return Output({program, "--help"});
  return Output({program, command, "--help"});
}

// The first word of each entry of a --help section ("Options:", "Subcommands:").
inline std::vector<std::string> SectionEntries(const std::string& help, const std::string& title) {
  std::vector<std::string> entries;
  std::istringstream in(help);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] != ' ') {
      inside = line == title;
      continue;
    }
    // Entries are indented by two; their wrapped descriptions by more.
    if (!inside || line.size() < 3 || line[2] == ' ') continue;
    entries.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  return entries;
}

// "-o,--output TEXT" -> {"-o", "--output"}, for every entry of "Options:".
inline std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  for (const std::string& entry : SectionEntries(help, "Options:")) {
    std::istringstream names(entry);
    for (std::string name; std::getline(names, name, ',');) options.insert(name);
  }
  return options;
}

}  // namespace tsuzuri::testing
