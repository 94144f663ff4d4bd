#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "kit/lint_report.h"

namespace tsuzuri::cli {

namespace {

struct LintArgs {
  std::string path;
  std::string source;
  bool json = false;
};

}  // namespace

void AddLintCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "lint", "Check a whole story on every path the player can take (exit 1 on errors)");
  auto args = std::make_shared<LintArgs>();
  cmd->add_option("DIR", args->path,
                  "Story folder (msg.txt, or a single *.src), record file or source file");
  cmd->add_option("--source", args->source,
                  "Check this story source instead of msg.txt and report its lines");
  cmd->add_flag("--json", args->json, "Write the findings as one JSON document");
  cmd->callback([&status, args] {
    status = kit::LintPath(args->path, args->source, args->json, std::cout, std::cerr);
  });
}

}  // namespace tsuzuri::cli
