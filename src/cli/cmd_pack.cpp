// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/pack.h"

namespace tsuzuri::cli {

// Registers the pack subcommand, which builds a record file from a story source through
// kit::PackFile and returns its status. The callback shares ownership of both paths, as it runs
// after this function returns.
void AddPackCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "pack", "Build a record file (msg.txt) from a UTF-8 story source; see docs/authoring.md");
  auto source = std::make_shared<std::string>();
  auto out = std::make_shared<std::string>();
  cmd.AddOption("SOURCE", *source, "Story source file").TypeName("").Required();
  cmd.AddOption("-o,--output", *out, "Record file to write (default: msg.txt beside the source)")
      .TypeName("FILE");
  cmd.Callback([&status, source, out] {
    // Worked out here because the source path is known only after parsing.
    if (out->empty()) *out = kit::RecordFileBeside(*source);
    NamedErrorLines err(std::cerr, "tsuzuri-cli pack");
    status = kit::PackFile(*source, *out, std::cout, err.Stream());
  });
}

}  // namespace tsuzuri::cli
