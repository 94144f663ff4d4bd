// SPDX-License-Identifier: MIT
// The one file that compiles the parser (CLI11): the handles of command.h
// over its App and Option, and its errors turned into the programs' words.
#include "args/command.h"

#include <CLI/CLI.hpp>
#include <deque>
#include <ostream>

#include "args/usage_error.h"
#include "script/player_args.h"

namespace tsuzuri::args {

// Wraps the CLI11 parser behind small handles that point at parts kept on the heap by the program.
// Declaring a command or option registers it with the parser and stores a pointer to it in the
// program's deques, so the handle can be copied freely but must not be used after the program is
// gone. Parsing fills the bound variables and runs the callbacks inside one call. A parse error is
// caught there, traced to the command it happened in, reduced to a plain failure record and
// printed as one reason with a help hint.
struct ValidatorParts {
  CLI::Validator validator;
};

// Not owned: the CLI::App that made the option frees it.
struct OptionParts {
  CLI::Option* option;
};

// The back pointer lets a handle to any command, however deeply nested, store new parts in the one
// program that owns them.
struct CommandParts {
  CLI::App* app;
  ProgramParts* program;
};

struct ProgramParts {
  CLI::App app;
  std::string name;
  // Deques: a handle keeps pointing at its parts as more are added.
  std::deque<CommandParts> commands;
  std::deque<OptionParts> options;
};

namespace {

std::shared_ptr<const ValidatorParts> PartsOf(CLI::Validator validator) {
  return std::make_shared<const ValidatorParts>(ValidatorParts{std::move(validator)});
}

// The subcommand the parse was in when it failed, or app itself.
const CLI::App& FailedApp(const CLI::App& app) {
  const CLI::App* at = &app;
  for (;;) {
    // Called without a filter, this gives only the subcommands met on the command line, in order,
    // so back() is the latest. For "prog a b", with b a subcommand of a, the loop goes from prog
    // to a to b and stops there.
    const auto parsed = at->get_subcommands();
    if (parsed.empty()) return *at;
    at = parsed.back();
  }
}

std::string CommandList(const CLI::App& app) {
  std::string list;
  // The filter that accepts everything matters: with it CLI11 lists the declared subcommands,
  // without it only the parsed ones, which are none when this list is needed.
  for (const auto& command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (!list.empty()) list += ", ";
    list += command->get_name();
  }
  return list;
}

ParseFailure::Kind KindOf(const CLI::ParseError& error) {
  switch (static_cast<CLI::ExitCodes>(error.get_exit_code())) {
    case CLI::ExitCodes::ExtrasError:
      return ParseFailure::Kind::kExtras;
    case CLI::ExitCodes::ArgumentMismatch:
      return ParseFailure::Kind::kArgumentMismatch;
    case CLI::ExitCodes::ConversionError:
      return ParseFailure::Kind::kConversion;
    case CLI::ExitCodes::ValidationError:
      return ParseFailure::Kind::kValidation;
    // A missing required option or subcommand also lands here; FailureOf tells the latter apart by
    // wants_command.
    default:
      return ParseFailure::Kind::kOther;
  }
}

ParseFailure FailureOf(const CLI::App& failed, const CLI::ParseError& error) {
  ParseFailure failure;
  failure.kind = KindOf(error);
  failure.what = error.what();
  failure.left = failed.remaining();
  // True when the command demands a subcommand and none was parsed; the names to choose from are
  // collected only then.
  failure.wants_command =
      failed.get_require_subcommand_min() > 0 && failed.get_subcommands().empty();
  if (failure.wants_command) failure.commands = CommandList(failed);
  return failure;
}

// --help and --version print to out and give 0; anything else prints the
// reason and where to read more to err.
int ReportParseError(CLI::App& app, const CLI::ParseError& error, const std::string& program,
                     std::ostream& out, std::ostream& err) {
  // CLI11 reports help and version requests as exceptions too, with exit code 0; its own exit()
  // prints their text.
  if (error.get_exit_code() == 0) return app.exit(error, out, err);
  const CLI::App& failed = FailedApp(app);
  std::string who = program;
  // A failure inside subcommand run of tsuzuri-cli gives "tsuzuri-cli run", so the hint names that
  // command's help.
  if (&failed != &app) who += " " + failed.get_name();
  err << who << ": " << UsageReason(FailureOf(failed, error)) << "\nTry '" << who << " --help'.\n";
  return script::kUsageStatus;
}

}  // namespace

Validator::Validator(std::function<std::string(std::string&)> check)
    : parts_(PartsOf(CLI::Validator(std::move(check), ""))) {}
Validator::Validator(std::shared_ptr<const ValidatorParts> parts) : parts_(std::move(parts)) {}
Validator::~Validator() = default;
Validator::Validator(const Validator&) = default;
Validator& Validator::operator=(const Validator&) = default;

Validator ExistingFile() { return Validator(PartsOf(CLI::ExistingFile)); }
Validator Range(double min, double max) { return Validator(PartsOf(CLI::Range(min, max))); }
// description("") on the parser's constant returns a changed copy, so the shared one keeps its
// text.
Validator PositiveNumber() { return Validator(PartsOf(CLI::PositiveNumber.description(""))); }
Validator OneOf(const std::vector<std::string>& words) {
  return Validator(PartsOf(CLI::IsMember(words).description("")));
}

bool ApplySizeUnit(std::string& text) {
  try {
    // Rewrites text in place as a plain number. With true, kb counts 1000 and kib 1024: "2kb"
    // becomes "2000" and "2kib" becomes "2048". An unknown unit or a bad number throws, which
    // becomes false.
    return CLI::AsSizeValue(true)(text).empty();
  } catch (const CLI::ValidationError&) {
    return false;
  }
}

Option& Option::TypeName(const std::string& name) {
  parts_->option->type_name(name);
  return *this;
}

Option& Option::OptionText(const std::string& text) {
  parts_->option->option_text(text);
  return *this;
}

Option& Option::Required() {
  parts_->option->required();
  return *this;
}

Option& Option::AllowExtraArgs(bool allow) {
  parts_->option->allow_extra_args(allow);
  return *this;
}

Option& Option::Check(const Validator& check) {
  // CLI11 takes its own copy and marks it non-modifying, so a function that rewrites its argument
  // changes the value only through Transform.
  parts_->option->check(check.parts_->validator);
  return *this;
}

Option& Option::Transform(const Validator& transform) {
  // Put in front of the validators already added, so checks see the rewritten text whichever was
  // declared first.
  parts_->option->transform(transform.parts_->validator);
  return *this;
}

Option& Option::Excludes(const Option& other) {
  // Works both ways: CLI11 records the exclusion on the other option as well.
  parts_->option->excludes(other.parts_->option);
  return *this;
}

Option& Option::Needs(const Option& other) {
  // One way only: the other option may still be given alone.
  parts_->option->needs(other.parts_->option);
  return *this;
}

Option& Option::Each(std::function<void(const std::string&)> seen) {
  parts_->option->each([seen = std::move(seen)](const std::string& value) { seen(value); });
  return *this;
}

namespace {

Option Kept(CommandParts& command, CLI::Option* option) {
  // The handle takes the address of the stored element, not of the temporary pushed here.
  command.program->options.push_back({option});
  return Option(&command.program->options.back());
}

}  // namespace

Command Command::AddSubcommand(const std::string& name, const std::string& description) {
  CLI::App* sub = parts_->app->add_subcommand(name, description);
  parts_->program->commands.push_back({sub, parts_->program});
  return Command(&parts_->program->commands.back());
}

// The parser keeps a reference to value, here and in the overloads below, so the variable must
// outlive Parse.
Option Command::AddOption(const std::string& name, std::string& value,
                          const std::string& description) {
  return Kept(*parts_, parts_->app->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, int& value, const std::string& description) {
  return Kept(*parts_, parts_->app->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, double& value, const std::string& description) {
  return Kept(*parts_, parts_->app->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, uint64_t& value,
                          const std::string& description) {
  return Kept(*parts_, parts_->app->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, std::vector<std::string>& values,
                          const std::string& description) {
  return Kept(*parts_, parts_->app->add_option(name, values, description));
}

Option Command::AddFlag(const std::string& name, bool& value, const std::string& description) {
  return Kept(*parts_, parts_->app->add_flag(name, value, description));
}

Command& Command::Footer(const std::string& text) {
  parts_->app->footer(text);
  return *this;
}

Command& Command::Callback(std::function<void()> run) {
  parts_->app->callback(std::move(run));
  return *this;
}

Command& Command::RequireSubcommand() {
  // Sets both the minimum and the maximum to one; the minimum is what FailureOf reads.
  parts_->app->require_subcommand(1);
  return *this;
}

// CLI11 throws OptionNotFound for a name that was never declared on this command.
size_t Command::Count(const std::string& name) const { return parts_->app->count(name); }

Program::Program(const std::string& description, const std::string& name)
    : parts_(std::make_unique<ProgramParts>()) {
  // Only the description: the parser names the program from argv[0], as its help shows.
  parts_->app.description(description);
  parts_->name = name;
  // Must be the first entry, since Root() hands out commands.front().
  parts_->commands.push_back({&parts_->app, parts_.get()});
}

// Defined here, where ProgramParts is complete, as unique_ptr needs to delete it.
Program::~Program() = default;

Command Program::Root() { return Command(&parts_->commands.front()); }

void Program::SetVersionFlag(const std::string& name, std::function<std::string()> text,
                             const std::string& description) {
  parts_->app.set_version_flag(name, std::move(text), description);
}

std::optional<int> Program::Parse(int argc, const char* const* argv, std::ostream& out,
                                  std::ostream& err) {
  try {
    // Callbacks run inside this call, so an exception of theirs that is not a CLI::ParseError
    // passes on to the caller.
    parts_->app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return ReportParseError(parts_->app, error, parts_->name, out, err);
  }
  return std::nullopt;
}

}  // namespace tsuzuri::args
