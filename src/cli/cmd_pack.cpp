#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddPackCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("pack", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli pack: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
