// SPDX-License-Identifier: MIT
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/pack.h"

namespace tsuzuri::cli {

void AddUnpackCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "unpack", "Write a record file as an editable UTF-8 story source (to stdout by default)");
  auto file = std::make_shared<std::string>("msg.txt");
  auto out = std::make_shared<std::string>("-");
  auto numbers = std::make_shared<bool>(false);
  cmd->add_option("FILE", *file, "Record file to read (default: msg.txt)")->type_name("");
  cmd->add_option("-o,--output", *out, "Source file to write (default: standard output)")
      ->type_name("FILE");
  cmd->add_flag("--numbers", *numbers,
                "Keep jumps as record numbers instead of naming the records they reach");
  cmd->callback([&status, file, out, numbers] {
    NamedErrorLines err(std::cerr, "tsuzuri-cli unpack");
    status = kit::UnpackFile(*file, *out, std::cout, err.Stream(), {},
                             *numbers ? kit::JumpNames::kNumbers : kit::JumpNames::kNamed);
  });
}

}  // namespace tsuzuri::cli
