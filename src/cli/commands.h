// SPDX-License-Identifier: MIT
#pragma once
// One subcommand per file. Each Add*Command registers its subcommand; its
// callback stores the process exit status in status.

namespace CLI {
class App;
}

namespace tsuzuri::cli {

void AddEvalCommand(CLI::App& app, int& status);       // cmd_eval.cpp
void AddCountCommand(CLI::App& app, int& status);      // cmd_count.cpp
void AddQueryCommand(CLI::App& app, int& status);      // cmd_query.cpp
void AddRunCommand(CLI::App& app, int& status);        // cmd_run.cpp
void AddPlayCommand(CLI::App& app, int& status);       // cmd_play.cpp
void AddPackCommand(CLI::App& app, int& status);       // cmd_pack.cpp
void AddUnpackCommand(CLI::App& app, int& status);     // cmd_unpack.cpp
void AddLintCommand(CLI::App& app, int& status);       // cmd_lint.cpp
void AddGraphCommand(CLI::App& app, int& status);      // cmd_graph.cpp
void AddStatsCommand(CLI::App& app, int& status);      // cmd_stats.cpp
void AddTestCommand(CLI::App& app, int& status);       // cmd_test.cpp
void AddExportWebCommand(CLI::App& app, int& status);  // cmd_export_web.cpp
void AddLspCommand(CLI::App& app, int& status);        // cmd_lsp.cpp

}  // namespace tsuzuri::cli
