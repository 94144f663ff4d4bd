// SPDX-License-Identifier: MIT
#include <cstdint>
#include <iostream>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/report_fatal.h"
#include "core/error.h"
#include "core/store/record_file.h"

namespace tsuzuri::cli {

namespace {

// Registers the query subcommand, which prints one record of a query file as UTF-8. The parsed
// number goes to store::ReadQuery without a range check here; a FatalError from it is reported and
// gives status 1.
struct QueryArgs {
  int32_t n = 0;
  std::string file = store::kQueryPath;
};

}  // namespace

void AddQueryCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "query", "Print record N of the query file as UTF-8, exactly as stored, then a newline");
  auto args = std::make_shared<QueryArgs>();
  cmd.AddOption("N", args->n, "Record number, from 1").TypeName("").Required();
  cmd.AddOption("FILE", args->file, "Query file (default: クエリー.txt in the current folder)")
      .TypeName("");
  cmd.Callback([&status, args] {
    try {
      // The record is read and converted before anything is written, so a failed read leaves
      // standard output empty.
      std::cout << ToUtf8(store::ReadQuery(args->file, args->n)) << '\n';
      status = 0;
    } catch (const FatalError& error) {
      ReportFatal("tsuzuri-cli query", error);
      status = 1;
    }
  });
}

}  // namespace tsuzuri::cli
