#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddCountCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("count", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli count: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
