#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddRunCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("run", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli run: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
