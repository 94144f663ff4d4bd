// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/pack.h"

namespace tsuzuri::cli {

// Registers the unpack command, whose callback passes the chosen paths and the jump style to
// kit::UnpackFile and keeps what it returns as the exit status.
void AddUnpackCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "unpack", "Write a record file as an editable UTF-8 story source (to stdout by default)");
  // The starting values are the defaults: with no arguments, msg.txt is read and the source goes
  // to standard output. Each is shared with the callback, which runs after this function has
  // returned.
  auto file = std::make_shared<std::string>("msg.txt");
  auto out = std::make_shared<std::string>("-");
  auto numbers = std::make_shared<bool>(false);
  cmd.AddOption("FILE", *file, "Record file to read (default: msg.txt)").TypeName("");
  cmd.AddOption("-o,--output", *out, "Source file to write (default: standard output)")
      .TypeName("FILE");
  cmd.AddFlag("--numbers", *numbers,
              "Keep jumps as record numbers instead of naming the records they reach");
  cmd.Callback([&status, file, out, numbers] {
    NamedErrorLines err(std::cerr, "tsuzuri-cli unpack");
    status = kit::UnpackFile(*file, *out, std::cout, err.Stream(), {},
                             *numbers ? kit::JumpNames::kNumbers : kit::JumpNames::kNamed);
  });
}

}  // namespace tsuzuri::cli
