// SPDX-License-Identifier: MIT
#pragma once
// A headless run held against its recorded transcript: what `run --expect`,
// `run --update` and `test` share.

#include <string>
#include <vector>

#include "cli/child_run.h"

namespace tsuzuri::cli {

struct TranscriptCheck {
  bool passed = false;
  std::string report;  // why it failed: a unified diff, or what the run said
};

// Runs `tsuzuri-cli run run_args...` and compares its events and exit status
// with the transcript in expected_file (whose exit line gives the status).
TranscriptCheck CheckTranscript(const std::vector<std::string>& run_args,
                                const std::string& expected_file);

// The same check of a run made elsewhere (in the page) of the story in story_dir.
TranscriptCheck CheckRun(const ChildResult& run, const std::string& expected_file,
                         const std::string& story_dir);

// Runs it and writes its events to file (atomically). "" when done, else why not.
std::string UpdateTranscript(const std::vector<std::string>& run_args, const std::string& file);

// The code of a transcript's exit line; -1 when it has none.
int ExitCode(const std::string& transcript);

}  // namespace tsuzuri::cli
