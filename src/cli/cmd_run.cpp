// SPDX-License-Identifier: MIT
// tsuzuri-cli run: the headless player. Runs a story against an action file and
// writes what happens as JSON Lines on stdout, for testing stories in CI.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "args/command.h"
#include "args/player_options.h"
#include "cli/commands.h"
#include "cli/coverage_log.h"
#include "cli/headless/headless_host.h"
#include "cli/transcript_check.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "kit/playable.h"
#include "script/action_dispatcher.h"
#include "script/actions.h"
#include "script/event_log.h"
#include "script/player_args.h"

namespace tsuzuri::cli {

namespace {

// Plays one story headless, or holds the same run against a transcript. The callback in
// AddRunCommand picks the path from the filled RunArgs: with a transcript named, CheckOrUpdate
// starts the run again as a child and turns the outcome into a status; otherwise Run plays in this
// process and ends it, so control does not come back to the callback. In Run the order matters:
// the actions, records and coverage file are opened from the caller's working folder before the
// story folder is entered, and the host is fully set up before it starts the player.
constexpr char kRunProgram[] = "tsuzuri-cli run";

// A raw string, so the \n in the page line reaches the reader as a backslash and an n, just as it
// is typed in an action file.
constexpr char kRunFooter[] = R"(
Actions, one a line (blank lines and lines starting with # are skipped):
  next                 click the page button
  next until choice    click it until the choice window opens
  next until end       click it until the story ends
  choose N             in the choice window: select entry N's item and decide
  choose "CAPTION"     the same for the entry with this caption
  decide               press the decide button with nothing selected
  type I TEXT          set name box I (0-6) of the watch window to TEXT
  tick                 one tick of the watch window's timer
  close                close the main window
  expect NAME=N        the story variable NAME holds N
  expect page "TEXT"   the page shows TEXT (\n in TEXT: a line break)
  expect record N      record N is being run (or NAME, a record name of the source)
Events, one JSON object a line: refresh, box, choices, device, picture,
watch, probes, and last exit ({"ev":"exit","record":R,"code":N,"why":end|close|
error|eof}), each with the record being run ("record":R).
Exit status: the exit event's code; 1 for an expectation that does not hold,
or for events that reach --max-output (64MiB unless set; the run stops there
without an exit event); 2 for an action that cannot apply.)";

// The options write straight into these fields, so the values here are what a run gets when an
// option is not given.
struct RunArgs {
  script::PlayerArgs player;
  std::string actions;  // empty: none
  double runaway_seconds = script::kDefaultRunawaySeconds;
  uint64_t max_output = script::kDefaultMaxOutputBytes;
  std::string expect;  // a transcript to compare with; empty: none
  std::string update;  // a transcript to write; empty: none
  bool fail_on_eof = false;
  std::string coverage;  // a file to append what the run reaches to; empty: none
};

// The same run as a child, whose transcript is compared or written.
std::vector<std::string> ChildArgs(const RunArgs& args) {
  // Neither --expect nor --update is handed on: a child given one would start a child of its own,
  // and so on without end. With a start of 3, 2.5 seconds and one set A=1, the list begins run
  // --runaway-after 2.500000 and goes on to --start 3 --set A=1, since std::to_string writes a
  // double with six decimals.
  std::vector<std::string> child{"run",
                                 "--runaway-after",
                                 std::to_string(args.runaway_seconds),
                                 "--max-output",
                                 std::to_string(args.max_output),
                                 "--start",
                                 std::to_string(args.player.start)};
  for (const std::string& set : args.player.sets) child.insert(child.end(), {"--set", set});
  if (args.fail_on_eof) child.push_back("--fail-on-eof");
  if (!args.actions.empty()) child.insert(child.end(), {"--actions", args.actions});
  child.push_back(args.player.dir);
  return child;
}

int CheckOrUpdate(const RunArgs& args) {
  // An empty reason from UpdateTranscript means success. The parser refuses --update together with
  // --expect, so testing update first hides no comparison.
  if (!args.update.empty()) {
    std::string why = UpdateTranscript(ChildArgs(args), args.update);
    if (why.empty()) return 0;
    std::cerr << kRunProgram << ": " << why;
    return 1;
  }
  TranscriptCheck check = CheckTranscript(ChildArgs(args), args.expect);
  std::cout << check.report;
  return check.passed ? 0 : 1;
}

// The reader's actions: none, standard input, or the file given; a file that
// cannot be read ends the run.
std::istream& OpenActions(const RunArgs& args, std::ifstream& file, std::istringstream& none) {
  // The file and the empty stream belong to the caller, so the reference returned here stays good
  // after this function ends. The empty stream gives end of input at the first read.
  if (args.actions == "-") return std::cin;
  if (args.actions.empty()) return none;
  std::string reason;
  if (!script::OpenActionFile(args.actions, file, reason)) {
    std::cerr << kRunProgram << ": cannot read actions " << args.actions << ": " << reason << '\n';
    std::exit(script::kUsageStatus);
  }
  return file;
}

// Without a path the log stays unopened, and an unopened log drops its lines, so the rest of the
// run needs no test for coverage.
void OpenCoverage(const RunArgs& args, CoverageLog& coverage) {
  std::string reason;
  if (!args.coverage.empty() && !coverage.Open(args.coverage, reason)) {
    std::cerr << kRunProgram << ": cannot write " << args.coverage << ": " << reason << '\n';
    std::exit(script::kUsageStatus);
  }
}

// The process ends by std::exit, which does not unwind this function: the destructors of the
// locals below do not run, and nothing may rely on them to write or clean up.
[[noreturn]] void Run(const RunArgs& args) {
  std::ifstream file;
  std::istringstream none;
  std::istream* in = &OpenActions(args, file, none);
  std::unique_ptr<store::RecordSource> records =
      kit::OpenPlayable(args.player.dir, kRunProgram, std::cerr);
  if (!records) std::exit(1);
  CoverageLog coverage;
  OpenCoverage(args, coverage);
  // Holds references to both the records and the log, and stands in for the records below, so that
  // each read by the player is noted before it is served.
  LoggedRecords logged(*records, coverage);
  // Named from here: the story folder becomes the working folder below.
  std::string story = std::filesystem::absolute(args.player.dir.empty() ? "." : args.player.dir);
  // Relative paths mean something else after this line, so a file named on the command line has to
  // be opened above it.
  if (!script::EnterStoryDir(args.player, kRunProgram)) std::exit(script::kUsageStatus);
  script::EventLog log(std::cout);
  script::ActionStream actions(*in);
  headless::HeadlessHost host(log, actions, kRunProgram);
  host.SetRunawaySeconds(args.runaway_seconds);
  host.SetFailOnEof(args.fail_on_eof);
  host.SetMaxOutput(args.max_output);
  // The lambda keeps its own copy of the absolute path, which still finds the story from the new
  // working folder.
  host.Dispatcher().SetRecordNames([story] { return kit::PlayableNames(story); });
  host.Dispatcher().OnChoose([&coverage](int record, int entry) { coverage.Entry(record, entry); });
  // The player is given the transcript in front of the host, not the host itself; otherwise its
  // calls would bypass the event log.
  shell::Player player(host.Outward(), logged, script::MakeStartOptions(args.player));
  // Has to come before the host runs, as that call does not return.
  log.Follow(player);
  host.Run(player);
}

}  // namespace

void AddRunCommand(args::Command app, int& status) {
  // Shared with the callback, which runs after this function has returned: the options refer to
  // these fields, so they must outlive it.
  auto args = std::make_shared<RunArgs>();
  args::Command cmd =
      app.AddSubcommand("run", "Play a story headless: actions in, JSON Lines events out");
  cmd.AddOption("--actions", args->actions, "Action file, - for standard input (default: none)")
      .TypeName("FILE");
  args::AddRunawayOption(cmd, args->runaway_seconds);
  args::AddMaxOutputOption(cmd, args->max_output);
  args::Option expect = cmd.AddOption("--expect", args->expect,
                                      "Compare the events with this transcript: a unified diff and "
                                      "status 1 when they differ")
                            .TypeName("FILE");
  cmd.AddOption("--update", args->update, "Write the events to this transcript instead")
      .TypeName("FILE")
      .Excludes(expect);
  cmd.AddFlag("--fail-on-eof", args->fail_on_eof,
              "Running out of actions ends with status 1 (the exit event says so too)");
  cmd.AddOption("--coverage", args->coverage,
                "Append the records read and the entries chosen to this file, one a line")
      .TypeName("FILE");
  args::AddPlayerOptions(cmd, args->player);
  cmd.Footer(kRunFooter);
  cmd.Callback([args, &status] {
    if (!args->expect.empty() || !args->update.empty()) {
      status = CheckOrUpdate(*args);
      return;
    }
    // Only a placeholder, since the exit status of a direct run is the code given to std::exit.
    status = 0;
    Run(*args);
  });
}

}  // namespace tsuzuri::cli
