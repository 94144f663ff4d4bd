#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddLintCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("lint", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli lint: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
