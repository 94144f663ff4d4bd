#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddPlayCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("play", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli play: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
