// SPDX-License-Identifier: MIT
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/story_stats.h"

namespace tsuzuri::cli {

namespace {

struct StatsArgs {
  std::string path;
  std::string source;
  bool json = false;
};

}  // namespace

void AddStatsCommand(CLI::App& app, int& status) {
  auto* cmd =
      app.add_subcommand("stats",
                         "Print a story's figures: records, pages, characters, room left, choices, "
                         "endings, variables, media");
  auto args = std::make_shared<StatsArgs>();
  cmd->add_option("DIR", args->path,
                  "Story folder (msg.txt, or a single *.src), record file or source file")
      ->type_name("");
  cmd->add_option("--source", args->source, "Read this story source instead of msg.txt")
      ->type_name("FILE");
  cmd->add_flag("--json", args->json, "Write the figures as one JSON document");
  cmd->callback([&status, args] {
    NamedErrorLines err(std::cerr, "tsuzuri-cli stats");
    status = kit::StatsPath(args->path, args->source, args->json, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
