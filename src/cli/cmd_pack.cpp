// SPDX-License-Identifier: MIT
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/pack.h"

namespace tsuzuri::cli {

void AddPackCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "pack", "Build a record file (msg.txt) from a UTF-8 story source; see docs/authoring.md");
  auto source = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd->add_option("SOURCE", *source, "Story source file")->type_name("")->required();
  cmd->add_option("-o,--output", *out, "Record file to write (default: msg.txt beside the source)")
      ->type_name("FILE");
  cmd->callback([&status, source, out] {
    if (out->empty()) *out = kit::RecordFileBeside(*source);
    NamedErrorLines err(std::cerr, "tsuzuri-cli pack");
    status = kit::PackFile(*source, *out, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
