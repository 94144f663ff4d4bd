// SPDX-License-Identifier: MIT
#include "cli/transcript_check.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "cli/child_run.h"
#include "cli/test_report.h"
#include "cli/transcript_diff.h"
#include "kit/file_io.h"
#include "script/player_args.h"

namespace tsuzuri::cli {

namespace {

// Runs the program as a child and either compares its output with a recorded file or records it
// anew. CheckTranscript reads the recording first, so an unreadable one costs no run; it then
// compares the text, and only when that is equal the exit status. UpdateTranscript writes the
// output only if Unstarted finds no reason against it. Both use ShareInput to tell RunSelf whether
// the actions come from standard input.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  // An empty file sets the fail state of all, not of in, and still counts as read, with an empty
  // text.
  all << in.rdbuf();
  text = all.str();
  return true;
}

// A run that could not start (bad options, a story folder that is not there)
// wrote its reason on standard error and no transcript worth comparing.
std::string Unstarted(const ChildResult& run) {
  // Other nonzero statuses are results that a transcript may record, so they do not count here.
  if (run.status == script::kUsageStatus || run.status < 0)
    return run.err.empty() ? "the run could not start\n" : run.err;
  return "";
}

// Actions read from standard input are this process's own.
bool ShareInput(const std::vector<std::string>& run_args) {
  // Written as i + 1 < size so that an empty list does not wrap around, as size() - 1 would.
  for (size_t i = 0; i + 1 < run_args.size(); ++i)
    if (run_args[i] == "--actions" && run_args[i + 1] == "-") return true;
  return false;
}

}  // namespace

int ExitCode(const std::string& transcript) {
  // Searched from the end so that the last exit event counts. {"ev":"exit","code":3} gives 3.
  size_t at = transcript.rfind("{\"ev\":\"exit\",");
  if (at == std::string::npos) return -1;
  size_t code = transcript.find("\"code\":", at);
  if (code == std::string::npos) return -1;
  code += 7;
  size_t end = code;
  while (end < transcript.size() && transcript[end] >= '0' && transcript[end] <= '9') ++end;
  // No digits, as with a negative code, gives -1. Nine digits at most keep std::stoi within a
  // 32-bit int.
  if (end == code || end - code > 9) return -1;
  return std::stoi(transcript.substr(code, end - code));
}

TranscriptCheck CheckTranscript(const std::vector<std::string>& run_args,
                                const std::string& expected_file) {
  TranscriptCheck check;
  std::string expected;
  if (!ReadText(expected_file, expected)) {
    check.report = "cannot read " + expected_file + "\n";
    return check;
  }
  return CheckRun(RunSelf(run_args, ShareInput(run_args)), expected_file, run_args.back());
}

TranscriptCheck CheckRun(const ChildResult& run, const std::string& expected_file,
                         const std::string& story_dir) {
  TranscriptCheck check;
  std::string expected;
  if (!ReadText(expected_file, expected)) {
    check.report = "cannot read " + expected_file + "\n";
    return check;
  }
  std::string diff = UnifiedDiff(expected, run.out, expected_file, "actual");
  if (!diff.empty()) {
    check.report = FirstDifference(expected, run.out) + CapLines(diff) + CapLines(run.err) +
                   WhereItEnded(run.out, story_dir);
    return check;
  }
  int code = ExitCode(expected);
  if (run.status != code) {
    check.report = "exit status " + std::to_string(run.status) + ", the transcript says " +
                   std::to_string(code) + "\n" + run.err;
    return check;
  }
  check.passed = true;
  return check;
}

std::string UpdateTranscript(const std::vector<std::string>& run_args, const std::string& file) {
  ChildResult run = RunSelf(run_args, ShareInput(run_args));
  if (std::string why = Unstarted(run); !why.empty()) return why;
  // A run stopped before its exit event (a story that never started, an
  // expectation that failed, the output limit) left no whole transcript to keep.
  if (ExitCode(run.out) < 0)
    return run.err.empty() ? "the run ended without its exit event\n" : run.err;
  std::string reason;
  if (!kit::WriteOutput(file, run.out, std::cout, reason))
    return "cannot write " + kit::OutputName(file) + ": " + reason + "\n";
  return "";
}

}  // namespace tsuzuri::cli
