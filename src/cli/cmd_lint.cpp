// SPDX-License-Identifier: MIT
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "args/command.h"
#include "cli/commands.h"
#include "cli/named_errors.h"
#include "kit/lint_report.h"
#include "script/player_args.h"

namespace tsuzuri::cli {

namespace {

// Registers the lint subcommand and turns its options into a kit::LintPath call. The parser fills
// LintArgs, then Lint builds the rule settings and picks the report format before the story is
// looked at. Findings go to standard output and errors to stderr, and the status of LintPath
// becomes that of the command.
struct LintArgs {
  std::string path;
  std::string source;
  bool json = false;
  std::string format = "text";
  bool werror = false;
  std::vector<std::string> rules;
};

// The exit status of a lint run with these options.
int Lint(const LintArgs& args) {
  kit::RuleSettings settings;
  settings.werror = args.werror;
  // Rules are added in the order given; the first one refused ends the run with the usage status,
  // before any linting.
  for (const std::string& rule : args.rules) {
    std::string reason;
    if (!settings.Add(rule, reason)) {
      std::cerr << "tsuzuri-cli lint: " << reason << '\n';
      return script::kUsageStatus;
    }
  }
  kit::ReportFormat format = kit::ReportFormat::kText;
  // The result can be ignored: the --format option admits just four names, and format already
  // holds text.
  kit::ParseReportFormat(args.format, format);
  // Applied last, so --json wins over --format: with --format sarif --json the report is JSON.
  if (args.json) format = kit::ReportFormat::kJson;
  NamedErrorLines err(std::cerr, "tsuzuri-cli lint");
  return kit::LintPath(args.path, args.source, format, settings, std::cout, err.Stream());
}

}  // namespace

void AddLintCommand(args::Command app, int& status) {
  args::Command cmd = app.AddSubcommand(
      "lint", "Check a whole story on every path the player can take (exit 1 on errors)");
  auto args = std::make_shared<LintArgs>();
  cmd.AddOption("DIR", args->path,
                "Story folder (msg.txt, or a single *.src), record file or source file")
      .TypeName("");
  cmd.AddOption("--source", args->source,
                "Check this story source instead of msg.txt and report its lines")
      .TypeName("FILE");
  cmd.AddFlag("--json", args->json, "Write the findings as one JSON document (--format json)");
  cmd.AddOption("--format", args->format,
                "text, json, sarif (SARIF 2.1.0) or github (a CI workflow's annotations)")
      .Check(args::OneOf({"text", "json", "sarif", "github"}))
      .TypeName("FORMAT");
  cmd.AddFlag("--werror", args->werror, "Count every warning as an error (exit 1)");
  // Each -W takes a single value, so in "-W no-RULE story" the word story is left for DIR.
  cmd.AddOption("-W", args->rules,
                "Tune one rule: -W no-RULE turns it off, -W RULE=error or RULE=warning sets "
                "its severity (repeatable; rules in docs/authoring.md)")
      .TypeName("RULE")
      .AllowExtraArgs(false);
  cmd.Callback([&status, args] { status = Lint(*args); });
}

}  // namespace tsuzuri::cli
