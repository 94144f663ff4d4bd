// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "cli/commands.h"
#include "lsp/server.h"

namespace tsuzuri::cli {

void AddLspCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "lsp", "Serve editors the language of story sources (Language Server Protocol over stdio)");
  cmd->callback([&status] {
    // A client that closes its pipe ends the server through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    status = lsp::RunServer(STDIN_FILENO, STDOUT_FILENO);
  });
}

}  // namespace tsuzuri::cli
