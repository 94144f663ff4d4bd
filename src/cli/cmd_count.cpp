// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/report_fatal.h"
#include "core/error.h"
#include "core/store/record_file.h"
#include "kit/story_input.h"
#include "script/player_args.h"

namespace tsuzuri::cli {

// Registers the count subcommand, which prints how many records a story's msg.txt holds. Its
// callback turns DIR into the path of the record file, warns on stderr when a newer source makes
// the count out of date, and counts all the same. A FatalError is reported and gives status 1.
void AddCountCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "count", "Print the number of records before the end marker in DIR's msg.txt");
  auto dir = std::make_shared<std::string>();
  cmd.AddOption("DIR", *dir, "Story folder, or its msg.txt (default: the current folder)")
      .TypeName("");
  cmd.Callback([&status, dir] {
    std::string path = script::StoryDirOf(*dir);
    // An empty path gets no slash, since "/" + msg.txt would name a file in the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    path += store::kDefaultMsgPath;
    std::string stale = kit::NewerSource(dir->empty() ? "." : *dir, path);
    if (!stale.empty()) {
      std::cerr << "tsuzuri-cli count: warning: " << stale << " is newer than " << path
                << ": this counts the older records; pack the source again [stale-source]\n";
    }
    try {
      std::cout << store::CountRecs(path) << '\n';
      status = 0;
    } catch (const FatalError& error) {
      ReportFatal("tsuzuri-cli count", error);
      status = 1;
    }
  });
}

}  // namespace tsuzuri::cli
