#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/report_fatal.h"
#include "core/error.h"
#include "core/store/record_file.h"

namespace tsuzuri::cli {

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
