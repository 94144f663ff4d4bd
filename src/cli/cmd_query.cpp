#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "core/error.h"
#include "core/store/record_file.h"

namespace tsuzuri::cli {

namespace {

// The box text for a terminal: UTF-8, each carriage return a line break.
void ReportFatal(const FatalError& error) {
  std::string text = ToUtf8(error.BoxText());
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << text << '\n';
}

struct QueryArgs {
  int32_t n = 0;
  std::string file = store::kQueryPath;
};

}  // namespace

void AddQueryCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "query", "Print record N of the query file as UTF-8, exactly as stored, then a newline");
  auto args = std::make_shared<QueryArgs>();
  cmd->add_option("N", args->n, "Record number, from 1")->required();
  cmd->add_option("FILE", args->file, "Query file (default: クエリー.txt in the current folder)");
  cmd->callback([&status, args] {
    try {
      std::cout << ToUtf8(store::ReadQuery(args->file, args->n)) << '\n';
      status = 0;
    } catch (const FatalError& error) {
      ReportFatal(error);
      status = 1;
    }
  });
}

}  // namespace tsuzuri::cli
