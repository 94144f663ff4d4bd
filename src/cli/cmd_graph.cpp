// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/graph_dot.h"

namespace tsuzuri::cli {

namespace {

// Registers the graph subcommand, which passes a story to kit::GraphPath and returns its status.
// The parser fills one GraphArgs, kept alive by the callback that reads it once parsing is done.
// The graph goes to standard output, and errors go through a stream set up with the command's
// name.
struct GraphArgs {
  std::string path;
  std::string source;
  kit::GraphOutputs outputs;
};

}  // namespace

void AddGraphCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "graph", "Write the story's records, jumps, branches and choices as Graphviz DOT");
  auto args = std::make_shared<GraphArgs>();
  cmd.AddOption("DIR", args->path,
                "Story folder (msg.txt, or a single *.src), record file or source file")
      .TypeName("");
  cmd.AddOption("--source", args->source, "Read this story source instead of msg.txt")
      .TypeName("FILE");
  cmd.AddOption("--svg", args->outputs.svg,
                "Render to this SVG file: Graphviz's dot or sfdp as the graph's size and shape "
                "allow, else the kit's own layout")
      .TypeName("FILE");
  // Without this option, layout_seconds keeps the value GraphOutputs starts with.
  cmd.AddOption("--layout-seconds", args->outputs.layout_seconds,
                "How long dot or sfdp may run before the next layout is tried (default 10)")
      .Check(args::PositiveNumber())
      .TypeName("SECONDS");
  cmd.AddOption("--html", args->outputs.html,
                "Write a self-contained story map page: findings, variables, media, captions")
      .TypeName("FILE");
  cmd.Callback([&status, args] {
    // Has to live until GraphPath returns, because the call writes to the stream it owns.
    NamedErrorLines err(std::cerr, "tsuzuri-cli graph");
    status = kit::GraphPath(args->path, args->source, args->outputs, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
