// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/story_stats.h"

namespace tsuzuri::cli {

namespace {

// Registers the stats command, whose options fill one StatsArgs that the callback hands to
// kit::StatsPath, with figures going to standard output and errors to a separate stream.
struct StatsArgs {
  std::string path;
  std::string source;
  bool json = false;
};

}  // namespace

void AddStatsCommand(args::Command app, int& status) {
  args::Command cmd =
      app.AddSubcommand("stats",
                        "Print a story's figures: records, pages, characters, room left, choices, "
                        "endings, variables, media");
  // The callback holds a share of this, which keeps the fields the options write to alive after
  // this function returns.
  auto args = std::make_shared<StatsArgs>();
  cmd.AddOption("DIR", args->path,
                "Story folder (msg.txt, or a single *.src), record file or source file")
      .TypeName("");
  cmd.AddOption("--source", args->source, "Read this story source instead of msg.txt")
      .TypeName("FILE");
  cmd.AddFlag("--json", args->json, "Write the figures as one JSON document");
  cmd.Callback([&status, args] {
    // Must outlive the call below, which writes to its stream.
    NamedErrorLines err(std::cerr, "tsuzuri-cli stats");
    status = kit::StatsPath(args->path, args->source, args->json, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
