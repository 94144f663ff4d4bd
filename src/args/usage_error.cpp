// SPDX-License-Identifier: MIT
#include "args/usage_error.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "script/seconds.h"

namespace tsuzuri::args {

namespace {

// The subcommand the parse was in when it failed, or app itself.
const CLI::App& FailedApp(const CLI::App& app) {
  const CLI::App* at = &app;
  for (;;) {
    const auto parsed = at->get_subcommands();
    if (parsed.empty()) return *at;
    at = parsed.back();
  }
}

std::string CommandList(const CLI::App& app) {
  std::string list;
  for (const auto& command : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (!list.empty()) list += ", ";
    list += command->get_name();
  }
  return list;
}

std::string FirstOption(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.size() > 1 && word[0] == '-' && word != "--") return word;
  }
  return "";
}

// "--start: 1 required INT missing" -> "--start".
std::string OptionNameOf(const std::string& what) { return what.substr(0, what.find(':')); }

// "... not expected: c b" (CLI11 lists them last first) -> "arguments "b" "c"".
std::string ExtrasOf(const std::string& what) {
  std::vector<std::string> words;
  std::istringstream in(what.substr(what.rfind(": ") + 2));
  for (std::string word; in >> word;) words.insert(words.begin(), "\"" + word + "\"");
  std::string list;
  for (const std::string& word : words) list += (list.empty() ? "" : " ") + word;
  return (words.size() > 1 ? "arguments " : "argument ") + list;
}

// "Could not convert: N = x" -> "N: "x" is not a number".
std::string ConversionOf(const std::string& what) {
  const size_t colon = what.find(": ");
  const size_t equals = what.find(" = ");
  if (colon == std::string::npos || equals == std::string::npos) return what;
  return what.substr(colon + 2, equals - colon - 2) + ": \"" + what.substr(equals + 3) +
         "\" is not a number";
}

// CLI11's "--soundfont: File does not exist: /x" -> "--soundfont: no such file "/x"".
std::string MissingFileOf(const std::string& what) {
  constexpr std::string_view kSaid = ": File does not exist: ";
  const size_t at = what.find(kSaid);
  if (at == std::string::npos) return what;
  return what.substr(0, at) + ": no such file \"" + what.substr(at + kSaid.size()) + "\"";
}

std::string Rewritten(const CLI::App& failed, const CLI::ParseError& error) {
  const std::vector<std::string> left = failed.remaining();
  // An unknown option leaves CLI11 complaining about what it then missed.
  if (std::string option = FirstOption(left); !option.empty()) {
    return "unknown option " + option;
  }
  const bool wants_command =
      failed.get_require_subcommand_min() > 0 && failed.get_subcommands().empty();
  if (wants_command) {
    const std::string list = CommandList(failed);
    if (left.empty()) return "a command is required: " + list;
    return "unknown command \"" + left.front() + "\"; the commands are " + list;
  }
  const std::string what = error.what();
  switch (static_cast<CLI::ExitCodes>(error.get_exit_code())) {
    case CLI::ExitCodes::ExtrasError:
      return "unexpected " + ExtrasOf(what);
    case CLI::ExitCodes::ArgumentMismatch:
      if (what.find("missing") != std::string::npos) return OptionNameOf(what) + ": needs a value";
      if (what.find("At Most") != std::string::npos) {
        return OptionNameOf(what) + ": given more than once";
      }
      return what;
    case CLI::ExitCodes::ConversionError:
      return ConversionOf(what);
    case CLI::ExitCodes::ValidationError:
      return MissingFileOf(what);
    default:
      return what;
  }
}

}  // namespace

std::string UsageMessage(const CLI::App& app, const CLI::ParseError& error,
                         const std::string& program) {
  const CLI::App& failed = FailedApp(app);
  std::string who = program;
  if (&failed != &app) who += " " + failed.get_name();
  return who + ": " + Rewritten(failed, error);
}

int ReportParseError(const CLI::App& app, const CLI::ParseError& error, const std::string& program,
                     std::ostream& out, std::ostream& err) {
  if (error.get_exit_code() == 0) return const_cast<CLI::App&>(app).exit(error, out, err);
  const CLI::App& failed = FailedApp(app);
  std::string who = program;
  if (&failed != &app) who += " " + failed.get_name();
  err << UsageMessage(app, error, program) << "\nTry '" << who << " --help'.\n";
  return script::kUsageStatus;
}

CLI::Validator RecordNumberCheck() {
  return CLI::Validator(
      [](std::string& text) {
        int value = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, value);
        if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > 32767) {
          return "a record number from 1 to 32767, not \"" + text + "\"";
        }
        return std::string();
      },
      "");
}

CLI::Validator SecondsCheck() {
  return CLI::Validator(
      [](std::string& text) {
        if (script::ParseSeconds(text)) return std::string();
        return script::NotSecondsMessage(text);
      },
      "");
}

CLI::Validator ByteSizeCheck() {
  return CLI::Validator(
      [](std::string& text) {
        std::string bytes = text;
        std::string why = "-";  // a minus would wrap round into a huge size
        if (text.find('-') == std::string::npos) {
          try {
            why = CLI::AsSizeValue(true)(bytes);
          } catch (const CLI::ValidationError&) {
            why = "-";
          }
          uint64_t value = 0;
          auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
          if (why.empty() && (error != std::errc() || end != bytes.data() + bytes.size()))
            why = "too large";
        }
        if (!why.empty()) {
          return "bytes, a number from 0 up with an optional unit (kB, MB, KiB, MiB, GiB), not \"" +
                 text + "\"";
        }
        text = bytes;
        return std::string();
      },
      "");
}

}  // namespace tsuzuri::args
