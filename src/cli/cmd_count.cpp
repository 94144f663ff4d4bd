#include <CLI/CLI.hpp>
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

}  // namespace

void AddCountCommand(CLI::App& app, int& status) {
  auto* cmd = app.add_subcommand(
      "count", "Print the number of records before the end marker in DIR's msg.txt");
  auto dir = std::make_shared<std::string>();
  cmd->add_option("DIR", *dir, "Story folder (default: the current folder)");
  cmd->callback([&status, dir] {
    std::string path = *dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += store::kDefaultMsgPath;
    try {
      std::cout << store::CountRecs(path) << '\n';
      status = 0;
    } catch (const FatalError& error) {
      ReportFatal(error);
      status = 1;
    }
  });
}

}  // namespace tsuzuri::cli
