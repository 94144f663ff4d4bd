// SPDX-License-Identifier: MIT
// tsuzuri-cli eval: evaluates one calculation statement on a fresh variable
// table and prints what it yields and which variables it changed, as JSON.

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "args/command.h"
#include "args/player_options.h"
#include "cli/commands.h"
#include "core/calc/eval_stmt.h"
#include "core/calc/scan.h"
#include "core/calc/vars.h"
#include "core/error.h"
#include "script/set_option.h"

namespace tsuzuri::cli {

namespace {

struct EvalArgs {
  std::vector<std::string> sets;
  std::string statement;
};

std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Prints one JSON line; returns the exit status.
int RunEval(const EvalArgs& args, std::ostream& out) {
  calc::Vars vars;
  for (const std::string& set : args.sets) {
    const auto [name, value] = script::ParseSetOption(set).value;
    vars[calc::VarIndex(name)] = value;
  }
  const calc::Vars before = vars;
  nlohmann::ordered_json json;
  try {
    // The runner appends the closing space to every statement it passes.
    json["yields"] = calc::EvalStmt(FromUtf8(args.statement) + u' ', vars);
  } catch (const FatalError& e) {
    out << Dump({{"error", ToUtf8(e.BoxText())}}) << '\n';
    return 1;
  }
  json["vars"] = nlohmann::ordered_json::object();
  for (int cell = 0; cell < calc::kNamedCells; ++cell) {
    if (vars[cell] != before[cell]) json["vars"][ToUtf8(calc::VarName(cell))] = vars[cell];
  }
  out << Dump(json) << '\n';
  return 0;
}

}  // namespace

void AddEvalCommand(args::Command app, int& status) {
  auto args = std::make_shared<EvalArgs>();
  args::Command cmd = app.AddSubcommand(
      "eval", "Evaluate one calculation statement; print {\"yields\":N,\"vars\":{...}} as JSON");
  cmd.AddOption("--set", args->sets, "Set a variable before evaluating (repeatable)")
      .TypeName("NAME=VALUE")
      .AllowExtraArgs(false)
      .Check(args::SetOptionValidator());
  cmd.AddOption("statement", args->statement,
                "The statement, after -- (the closing space is appended)")
      .TypeName("")
      .Required();
  cmd.Callback([&status, args] { status = RunEval(*args, std::cout); });
}

}  // namespace tsuzuri::cli
