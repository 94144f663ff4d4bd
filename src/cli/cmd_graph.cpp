// SPDX-License-Identifier: MIT
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/graph_dot.h"

namespace tsuzuri::cli {

namespace {

struct GraphArgs {
  std::string path;
  std::string source;
  kit::GraphOutputs outputs;
};

}  // namespace

void AddGraphCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "graph", "Write the story's records, jumps, branches and choices as Graphviz DOT");
  auto args = std::make_shared<GraphArgs>();
  cmd->add_option("DIR", args->path,
                  "Story folder (msg.txt, or a single *.src), record file or source file")
      ->type_name("");
  cmd->add_option("--source", args->source, "Read this story source instead of msg.txt")
      ->type_name("FILE");
  cmd->add_option("--svg", args->outputs.svg,
                  "Render to this SVG file: Graphviz's dot or sfdp as the graph's size and shape "
                  "allow, else the kit's own layout")
      ->type_name("FILE");
  cmd->add_option("--layout-seconds", args->outputs.layout_seconds,
                  "How long dot or sfdp may run before the next layout is tried (default 10)")
      ->check(CLI::PositiveNumber.description(""))
      ->type_name("SECONDS");
  cmd->add_option("--html", args->outputs.html,
                  "Write a self-contained story map page: findings, variables, media, captions")
      ->type_name("FILE");
  cmd->callback([&status, args] {
    NamedErrorLines err(std::cerr, "tsuzuri-cli graph");
    status = kit::GraphPath(args->path, args->source, args->outputs, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
