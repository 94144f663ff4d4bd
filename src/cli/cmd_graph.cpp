#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddGraphCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("graph", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli graph: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
