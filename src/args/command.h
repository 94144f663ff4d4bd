// SPDX-License-Identifier: MIT
#pragma once
// The programs' command line: a program, its commands and their options, as
// handles over the one parser. Only command.cpp sees the parser itself, so a
// file that declares options compiles none of its code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tsuzuri::args {

// The parser's own parts behind each handle, known only to command.cpp.
struct ValidatorParts;
struct OptionParts;
struct CommandParts;
struct ProgramParts;

// A check on an option's value. A function check returns "" to accept, else
// the words of the usage error; used as a transform it may rewrite the text.
class Validator {
 public:
  explicit Validator(std::function<std::string(std::string&)> check);
  // One of the parser's own, as the functions below make them.
  explicit Validator(std::shared_ptr<const ValidatorParts> parts);
  ~Validator();
  Validator(const Validator&);
  Validator& operator=(const Validator&);

 private:
  friend class Option;
  std::shared_ptr<const ValidatorParts> parts_;
};

// The parser's own checks, with its own error words.
Validator ExistingFile();
Validator Range(double min, double max);
// These two add nothing to the help: the option's description says it.
Validator PositiveNumber();
Validator OneOf(const std::vector<std::string>& words);

// One option of a command; copies name the same option.
class Option {
 public:
  explicit Option(OptionParts* parts) : parts_(parts) {}  // as Command makes them
  Option& TypeName(const std::string& name);
  // Replaces the whole of what the help shows after the option's name.
  Option& OptionText(const std::string& text);
  Option& Required();
  // False: each occurrence takes one value, so a repeatable option is given
  // once per value.
  Option& AllowExtraArgs(bool allow);
  Option& Check(const Validator& check);
  Option& Transform(const Validator& transform);
  Option& Excludes(const Option& other);
  Option& Needs(const Option& other);
  // Called with each value given, as it is parsed.
  Option& Each(std::function<void(const std::string&)> seen);

 private:
  OptionParts* parts_;
};

// A command (the program itself, or one of its subcommands); copies name the
// same command, which lives as long as its Program.
class Command {
 public:
  Command AddSubcommand(const std::string& name, const std::string& description);
  // A name starting with '-' is an option ("-o,--output"); any other is positional.
  Option AddOption(const std::string& name, std::string& value, const std::string& description);
  Option AddOption(const std::string& name, int& value, const std::string& description);
  Option AddOption(const std::string& name, double& value, const std::string& description);
  Option AddOption(const std::string& name, uint64_t& value, const std::string& description);
  Option AddOption(const std::string& name, std::vector<std::string>& values,
                   const std::string& description);
  Option AddFlag(const std::string& name, bool& value, const std::string& description);
  // Text shown at the end of the command's help.
  Command& Footer(const std::string& text);
  // Run once the command line is parsed, when this command was given.
  Command& Callback(std::function<void()> run);
  // One subcommand must be given.
  Command& RequireSubcommand();
  // How many times the option (or positional) was given in the last parse.
  size_t Count(const std::string& name) const;

 private:
  friend class Program;
  explicit Command(CommandParts* parts) : parts_(parts) {}
  CommandParts* parts_;
};

// A program's whole command line; owns every command and option.
class Program {
 public:
  // name starts every usage error ("tsuzuri-cli run: ...").
  Program(const std::string& description, const std::string& name);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Command Root();
  void SetVersionFlag(const std::string& name, std::function<std::string()> text,
                      const std::string& description);
  // Parses argv and runs the callbacks of the commands given. Nothing when
  // the program goes on; else the exit status, having printed --help or
  // --version to out (0) or the usage error and "Try 'PROGRAM --help'." to
  // err (script::kUsageStatus).
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

 private:
  std::unique_ptr<ProgramParts> parts_;
};

}  // namespace tsuzuri::args
