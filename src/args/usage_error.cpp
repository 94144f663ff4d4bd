// SPDX-License-Identifier: MIT
#include "args/usage_error.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "script/seconds.h"

namespace tsuzuri::args {

namespace {

// Rewords command-line failures and supplies validators whose messages say what a value means.
// UsageReason is the way in: it looks for an unknown option, then for a subcommand problem, and
// only then picks a helper by the failure's kind. The helpers find fixed phrases in the parser's
// own words, so they depend on its exact wording. The validators return an empty string for a good
// value and the complaint otherwise.
std::string FirstOption(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    // A lone "-" and the separator "--" are not options; any other word with a leading dash is,
    // even "-5".
    if (word.size() > 1 && word[0] == '-' && word != "--") return word;
  }
  return "";
}

// "--start: 1 required INT missing" -> "--start".
std::string OptionNameOf(const std::string& what) { return what.substr(0, what.find(':')); }

// "... not expected: c b" (the parser lists them last first) -> "arguments "b" "c"".
std::string ExtrasOf(const std::string& what) {
  std::vector<std::string> words;
  std::istringstream in(what.substr(what.rfind(": ") + 2));
  // Inserting at the front turns the parser's last-first order back into the typed one.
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
  // The first " = " ends the name, so a value that holds another one is quoted whole.
  return what.substr(colon + 2, equals - colon - 2) + ": \"" + what.substr(equals + 3) +
         "\" is not a number";
}

// "--soundfont: File does not exist: /x" -> "--soundfont: no such file "/x"".
std::string MissingFileOf(const std::string& what) {
  constexpr std::string_view kSaid = ": File does not exist: ";
  const size_t at = what.find(kSaid);
  if (at == std::string::npos) return what;
  return what.substr(0, at) + ": no such file \"" + what.substr(at + kSaid.size()) + "\"";
}

// Tells the two mismatches apart by phrase: "--start: 1 required INT missing" becomes "--start:
// needs a value". Other wording passes through unchanged.
std::string MismatchOf(const std::string& what) {
  if (what.find("missing") != std::string::npos) return OptionNameOf(what) + ": needs a value";
  if (what.find("At Most") != std::string::npos)
    return OptionNameOf(what) + ": given more than once";
  return what;
}

}  // namespace

std::string UsageReason(const ParseFailure& failure) {
  // An unknown option leaves the parser complaining about what it then missed.
  if (std::string option = FirstOption(failure.left); !option.empty()) {
    return "unknown option " + option;
  }
  // With no words left over the command was omitted; otherwise the first leftover is taken as the
  // mistyped command.
  if (failure.wants_command) {
    if (failure.left.empty()) return "a command is required: " + failure.commands;
    return "unknown command \"" + failure.left.front() + "\"; the commands are " + failure.commands;
  }
  switch (failure.kind) {
    case ParseFailure::Kind::kExtras:
      return "unexpected " + ExtrasOf(failure.what);
    case ParseFailure::Kind::kArgumentMismatch:
      return MismatchOf(failure.what);
    case ParseFailure::Kind::kConversion:
      return ConversionOf(failure.what);
    case ParseFailure::Kind::kValidation:
      return MissingFileOf(failure.what);
    case ParseFailure::Kind::kOther:
      break;
  }
  return failure.what;
}

Validator RecordNumberCheck() {
  return Validator([](std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" fails on ptr != end, and a
    // number too big for int fails on ec.
    if (text.empty() || ec != std::errc() || ptr != end || value < 1 || value > 32767) {
      return "a record number from 1 to 32767, not \"" + text + "\"";
    }
    return std::string();
  });
}

Validator SecondsCheck() {
  return Validator([](std::string& text) {
    if (script::ParseSeconds(text)) return std::string();
    return script::NotSecondsMessage(text);
  });
}

Validator ByteSizeCheck() {
  return Validator([](std::string& text) {
    // Work on a copy, so that the message below can quote the text as it was typed.
    std::string bytes = text;
    bool ok = false;  // a minus would wrap round into a huge size
    if (text.find('-') == std::string::npos && ApplySizeUnit(bytes)) {
      uint64_t value = 0;
      auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
      // Rejects trailing characters as well as sizes that do not fit 64 bits.
      ok = error == std::errc() && end == bytes.data() + bytes.size();
    }
    if (!ok) {
      return "bytes, a number from 0 up with an optional unit (kB, MB, KiB, MiB, GiB), not \"" +
             text + "\"";
    }
    // Only an accepted size replaces the text: "64MiB" goes on as "67108864".
    text = bytes;
    return std::string();
  });
}

}  // namespace tsuzuri::args
