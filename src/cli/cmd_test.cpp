// SPDX-License-Identifier: MIT
// tsuzuri-cli test: the story's own tests, the one command an author puts in
// CI. Each folder under DIR/tests with an actions file is a test: its run is
// held against expected.jsonl beside it, or, with none, must end with status 0
// (every expect line holding, the story ending without an error). With --web
// each test is played in the browser page instead, through a local Chromium.

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "args/command.h"
#include "cli/child_run.h"
#include "cli/commands.h"
#include "cli/page_driver.h"
#include "cli/page_tools.h"
#include "cli/test_coverage.h"
#include "cli/test_report.h"
#include "cli/transcript_check.h"
#include "kit/file_io.h"
#include "kit/story_input.h"

namespace tsuzuri::cli {

namespace {

namespace fs = std::filesystem;

constexpr char kTestProgram[] = "tsuzuri-cli test";

struct TestArgs {
  std::string dir = ".";
  bool update = false;
  bool add_transcripts = false;  // with update: also for tests that keep none
  bool coverage = false;
  std::string coverage_json;  // a file for the coverage as JSON; empty: none
  std::string coverage_log;   // where the runs note what they reach, while they run
  bool web = false;
};

// What a test in the page is played with: the tools, the driver and the site.
struct PagePlay {
  PageTools tools;
  std::string driver;
  std::string site;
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

// The test's own options: its args file, one a line.
std::vector<std::string> OwnArgs(const StoryTest& test) {
  std::vector<std::string> args;
  std::ifstream extra(test.folder / "args");
  for (std::string line; std::getline(extra, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) args.push_back(line);
  }
  return args;
}

// `run` with the test's own options, its actions and the story folder.
std::vector<std::string> RunArgs(const StoryTest& test, const fs::path& story,
                                 const std::string& coverage_log) {
  std::vector<std::string> args{"run"};
  if (!coverage_log.empty()) args.insert(args.end(), {"--coverage", coverage_log});
  const std::vector<std::string> own = OwnArgs(test);
  args.insert(args.end(), own.begin(), own.end());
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

// The verdict of a run that keeps no transcript: it must end with status 0.
std::string ZeroStatus(const ChildResult& run, const fs::path& story) {
  if (run.status == 0) return "";
  return "exit status " + std::to_string(run.status) + "\n" + CapLines(run.err) +
         WhereItEnded(run.out, story);
}

// One test played in the page, judged as RunOne judges a headless run.
std::string RunInPage(const StoryTest& test, const fs::path& story, const PagePlay& play) {
  std::vector<std::string> args{play.driver, play.tools.playwright, play.tools.chromium, play.site,
                                (test.folder / "actions").string()};
  const std::vector<std::string> own = OwnArgs(test);
  args.insert(args.end(), own.begin(), own.end());
  ChildResult run = RunProgram(play.tools.node, args);
  fs::path expected = test.folder / "expected.jsonl";
  std::error_code error;
  if (!fs::exists(expected, error)) return ZeroStatus(run, story);
  TranscriptCheck check = CheckRun(run, expected.string(), story.string());
  return check.passed ? "" : check.report;
}

// One test's verdict: "" when it passed, else the report. With update, a
// test that keeps a transcript gets it written anew; one that keeps none is
// run as always unless add_transcripts.
std::string RunOne(const StoryTest& test, const fs::path& story, const TestArgs& how) {
  std::vector<std::string> args = RunArgs(test, story, how.coverage_log);
  fs::path expected = test.folder / "expected.jsonl";
  std::error_code error;
  bool keeps = fs::exists(expected, error);
  if (how.update && (keeps || how.add_transcripts))
    return UpdateTranscript(args, expected.string());
  if (keeps) {
    TranscriptCheck check = CheckTranscript(args, expected.string());
    return check.passed ? "" : check.report;
  }
  return ZeroStatus(RunSelf(args), story);
}

// Tests of an older msg.txt than its source would pass or fail for the wrong story.
void WarnIfStale(const TestArgs& args) {
  fs::path msg = fs::path(args.dir) / "msg.txt";
  std::string stale = kit::NewerSource(args.dir, msg);
  if (stale.empty()) return;
  std::cerr << kTestProgram << ": warning: " << stale << " is newer than " << msg.string()
            << ": the tests play the older records; pack the source again (tsuzuri-cli pack "
            << stale << ") [stale-source]\n";
}

int RunTests(const TestArgs& args, const PagePlay* page = nullptr) {
  fs::path story = fs::absolute(args.dir);
  std::vector<StoryTest> tests = FindTests(story / "tests");
  if (tests.empty()) {
    std::cerr << kTestProgram << ": no tests in " << (fs::path(args.dir) / "tests").string()
              << " (a test is a folder there with an actions file)\n";
    return 1;
  }
  WarnIfStale(args);
  int passed = 0, failed = 0;
  for (const StoryTest& test : tests) {
    bool writes =
        args.update && (args.add_transcripts || fs::exists(test.folder / "expected.jsonl"));
    std::string report = page ? RunInPage(test, story, *page) : RunOne(test, story, args);
    if (report.empty()) {
      ++passed;
      std::cout << (writes ? "updated " : "PASS ") << test.name << '\n';
    } else {
      ++failed;
      std::cout << "FAIL " << test.name << '\n' << Indented(report);
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

std::optional<std::string> ScratchFolder(const std::string& pattern) {
  std::string folder = (fs::temp_directory_path() / pattern).string();
  if (!::mkdtemp(folder.data())) {
    std::cerr << kTestProgram << ": cannot make a scratch folder: " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  return folder;
}

bool WriteDriver(const std::string& path) {
  std::ofstream out(path);
  out << kPageDriver;
  return static_cast<bool>(out.flush());
}

// The story exported once to a scratch site (as it stands, lint or not: the
// tests judge it), then every test played there.
int RunTestsInPage(const TestArgs& args) {
  PagePlay play;
  std::string why;
  std::optional<PageTools> tools = FindPageTools(ProgramPlaces(), why);
  if (!tools) {
    std::cerr << kTestProgram << ": " << why << '\n';
    return 1;
  }
  play.tools = *tools;
  std::optional<std::string> folder = ScratchFolder("tsuzuri-page-test-XXXXXX");
  if (!folder) return 1;
  play.driver = (fs::path(*folder) / "play.mjs").string();
  play.site = (fs::path(*folder) / "site").string();
  int status = 1;
  ChildResult exported;
  if (!WriteDriver(play.driver)) {
    std::cerr << kTestProgram << ": cannot write " << play.driver << '\n';
  } else if (exported = RunSelf({"export-web", "--force", args.dir, "-o", play.site});
             exported.status != 0) {
    std::cerr << kTestProgram << ": cannot export the story for the page:\n" << exported.err;
  } else {
    status = RunTests(args, &play);
  }
  std::error_code ignored;
  fs::remove_all(*folder, ignored);
  return status;
}

// The tests run with their reach logged to a scratch file, then the story's
// records and entries that none reached.
int RunTestsWithCoverage(TestArgs args) {
  std::optional<std::string> scratch = ScratchFolder("tsuzuri-coverage-XXXXXX");
  if (!scratch) return 1;
  const std::string folder = *scratch;
  args.coverage_log = (fs::path(folder) / "reached").string();
  int status = RunTests(args);
  CoverageReport report;
  bool reported = ReportCoverage(fs::absolute(args.dir), args.coverage_log, report, std::cerr);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!reported) return 1;
  if (args.coverage) std::cout << report.text;
  if (!args.coverage_json.empty()) {
    std::string reason;
    if (!kit::WriteOutput(args.coverage_json, report.json, std::cout, reason)) {
      std::cerr << kTestProgram << ": cannot write " << kit::OutputName(args.coverage_json) << ": "
                << reason << '\n';
      return 1;
    }
  }
  return status;
}

}  // namespace

void AddTestCommand(args::Command app, int& status) {
  auto args = std::make_shared<TestArgs>();
  args::Command cmd = app.AddSubcommand(
      "test", "Run the story's tests: each DIR/tests/NAME/actions against its expected.jsonl");
  cmd.AddOption("DIR", args->dir, "Story folder (default: the current folder)").TypeName("");
  args::Option update = cmd.AddFlag(
      "--update", args->update,
      "Write the transcript of each test that keeps one (expected.jsonl) instead of comparing");
  cmd.AddFlag("--add-transcripts", args->add_transcripts,
              "With --update, also write one for the tests that keep none")
      .Needs(update);
  args::Option coverage =
      cmd.AddFlag("--coverage", args->coverage,
                  "After the results, list the records and choice entries that no test reaches");
  args::Option coverage_json =
      cmd.AddOption("--coverage-json", args->coverage_json,
                    "Write the same as one JSON document to this file (- for standard output)")
          .TypeName("FILE");
  cmd.AddFlag("--web", args->web,
              "Play each test in the browser page through a local Chromium ($CHROMIUM, else "
              "chromium on the PATH)")
      .Excludes(update)
      .Excludes(coverage)
      .Excludes(coverage_json);
  cmd.Callback([args, &status] {
    bool coverage = args->coverage || !args->coverage_json.empty();
    if (args->web) {
      status = RunTestsInPage(*args);
    } else {
      status = coverage ? RunTestsWithCoverage(*args) : RunTests(*args);
    }
  });
}

}  // namespace tsuzuri::cli
