// SPDX-License-Identifier: MIT
#pragma once
// tsuzuri-cli running itself as a child process, for the commands that check a
// story's transcript: the headless player ends its process when the story
// ends, so each run gets a process of its own.

#include <string>
#include <vector>

namespace tsuzuri::cli {

struct ChildResult {
  int status = -1;  // the exit status; -1 when the child could not run or was killed
  std::string out;  // what it wrote on standard output
  std::string err;  // and on standard error
};

// Runs this executable with args (without argv[0]); its standard input is
// this process's own when share_input, else empty.
ChildResult RunSelf(const std::vector<std::string>& args, bool share_input = false);

// Runs program (a path, never through a shell) with args (without argv[0]) and
// empty standard input.
ChildResult RunProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace tsuzuri::cli
