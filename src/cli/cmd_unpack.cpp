#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddUnpackCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("unpack", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli unpack: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
