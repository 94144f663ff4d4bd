#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddQueryCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("query", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli query: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
