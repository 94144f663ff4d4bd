#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/commands.h"

namespace tsuzuri::cli {

void AddEvalCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand("eval", "(not built yet)");
  cmd->callback([&status] {
    std::cerr << "tsuzuri-cli eval: not built yet\n";
    status = 2;
  });
}

}  // namespace tsuzuri::cli
