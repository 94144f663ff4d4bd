// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <csignal>

#include "args/command.h"
#include "cli/commands.h"
#include "lsp/server.h"

namespace tsuzuri::cli {

void AddLspCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "lsp", "Serve editors the language of story sources (Language Server Protocol over stdio)");
  cmd.Callback([&status] {
    // A client that closes its pipe ends the server through a failed write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    status = lsp::RunServer(STDIN_FILENO, STDOUT_FILENO);
  });
}

}  // namespace tsuzuri::cli
