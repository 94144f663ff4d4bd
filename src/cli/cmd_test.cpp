// SPDX-License-Identifier: MIT
// tsuzuri-cli test: the story's own tests, the one command an author puts in
// CI. Each folder under DIR/tests with an actions file is a test: its run is
// held against expected.jsonl beside it, or, with none, must end with status 0
// (every expect line holding, the story ending without an error).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/child_run.h"
#include "cli/commands.h"
#include "cli/transcript_check.h"

namespace tsuzuri::cli {

namespace {

namespace fs = std::filesystem;

constexpr char kProgram[] = "tsuzuri-cli test";

struct TestArgs {
  std::string dir = ".";
  bool update = false;
};

struct StoryTest {
  std::string name;
  fs::path folder;
};

std::vector<StoryTest> FindTests(const fs::path& tests) {
  std::vector<StoryTest> found;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(tests, error)) {
    if (entry.is_directory(error) && fs::is_regular_file(entry.path() / "actions", error))
      found.push_back({entry.path().filename().string(), entry.path()});
  }
  std::sort(found.begin(), found.end(),
            [](const StoryTest& a, const StoryTest& b) { return a.name < b.name; });
  return found;
}

// `run` with the test's own options (its args file, one a line), its actions
// and the story folder.
std::vector<std::string> RunArgs(const StoryTest& test, const fs::path& story) {
  std::vector<std::string> args{"run"};
  std::ifstream extra(test.folder / "args");
  for (std::string line; std::getline(extra, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) args.push_back(line);
  }
  args.insert(args.end(), {"--actions", (test.folder / "actions").string(), story.string()});
  return args;
}

std::string Indented(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += "    " + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

// One test's verdict: "" when it passed, else the report.
std::string RunOne(const StoryTest& test, const fs::path& story, bool update) {
  std::vector<std::string> args = RunArgs(test, story);
  fs::path expected = test.folder / "expected.jsonl";
  if (update) return UpdateTranscript(args, expected.string());
  std::error_code error;
  if (fs::exists(expected, error)) {
    TranscriptCheck check = CheckTranscript(args, expected.string());
    return check.passed ? "" : check.report;
  }
  ChildResult run = RunSelf(args);
  if (run.status == 0) return "";
  return "exit status " + std::to_string(run.status) + "\n" + run.err;
}

int RunTests(const TestArgs& args) {
  fs::path story = fs::absolute(args.dir);
  std::vector<StoryTest> tests = FindTests(story / "tests");
  if (tests.empty()) {
    std::cerr << kProgram << ": no tests in " << (fs::path(args.dir) / "tests").string()
              << " (a test is a folder there with an actions file)\n";
    return 1;
  }
  int passed = 0, failed = 0;
  for (const StoryTest& test : tests) {
    std::string report = RunOne(test, story, args.update);
    if (report.empty()) {
      ++passed;
      std::cout << (args.update ? "updated " : "PASS ") << test.name << '\n';
    } else {
      ++failed;
      std::cout << "FAIL " << test.name << '\n' << Indented(report);
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace

void AddTestCommand(CLI::App& app, int& status) {
  auto args = std::make_shared<TestArgs>();
  auto* cmd = app.add_subcommand(
      "test", "Run the story's tests: each DIR/tests/NAME/actions against its expected.jsonl");
  cmd->add_option("DIR", args->dir, "Story folder (default: the current folder)")->type_name("");
  cmd->add_flag("--update", args->update,
                "Write each test's transcript to its expected.jsonl instead of comparing");
  cmd->callback([args, &status] { status = RunTests(*args); });
}

}  // namespace tsuzuri::cli
