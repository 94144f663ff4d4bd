// SPDX-License-Identifier: MIT
#pragma once
// One subcommand per file. Each Add*Command registers its subcommand; its
// callback stores the process exit status in status.

#include "args/command.h"

namespace tsuzuri::cli {

void AddEvalCommand(args::Command app, int& status);       // cmd_eval.cpp
void AddCountCommand(args::Command app, int& status);      // cmd_count.cpp
void AddQueryCommand(args::Command app, int& status);      // cmd_query.cpp
void AddRunCommand(args::Command app, int& status);        // cmd_run.cpp
void AddPlayCommand(args::Command app, int& status);       // cmd_play.cpp
void AddPackCommand(args::Command app, int& status);       // cmd_pack.cpp
void AddUnpackCommand(args::Command app, int& status);     // cmd_unpack.cpp
void AddLintCommand(args::Command app, int& status);       // cmd_lint.cpp
void AddGraphCommand(args::Command app, int& status);      // cmd_graph.cpp
void AddStatsCommand(args::Command app, int& status);      // cmd_stats.cpp
void AddTestCommand(args::Command app, int& status);       // cmd_test.cpp
void AddExportWebCommand(args::Command app, int& status);  // cmd_export_web.cpp
void AddLspCommand(args::Command app, int& status);        // cmd_lsp.cpp

}  // namespace tsuzuri::cli
