// SPDX-License-Identifier: MIT
// The browser page's player: the story's files are in the module's file
// system, the page's query gives the start options as arguments:
//   tsuzuri_web [--start N] [--set NAME=VALUE]... [--runaway-after SECONDS]

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "script/action_dispatcher.h"
#include "script/event_log.h"
#include "script/seconds.h"
#include "script/set_option.h"
#include "web/page_bridge.h"
#include "web/page_stream.h"
#include "web/web_host.h"
#include "web/web_reader.h"

namespace {

using tsuzuri::shell::StartOptions;

// Says the reason on standard error, then ends the page with the usage status. As this never
// returns, a caller may use its value right after the check.
[[noreturn]] void UsageError(const std::string& reason) {
  std::cerr << "tsuzuri web: " << reason << std::endl;
  tsuzuri::web::PageEnd(tsuzuri::web::kUsageStatus);
}

// The whole text must be one number: "12x" stops the parse before the end and is refused, and so
// is empty text. Parsing into an int lets 40000 reach the range check, and after that check the
// cast to 16 bits loses nothing.
int16_t ParseStart(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > 32767) {
    UsageError("start must be a record number from 1 to 32767, got \"" + std::string(text) + "\"");
  }
  return static_cast<int16_t>(value);
}

struct WebArgs {
  StartOptions start;
  double runaway_seconds = tsuzuri::script::kDefaultRunawaySeconds;
};

WebArgs ParseOptions(int argc, char** argv) {
  WebArgs options;
  // Options come as a name and its value, so the loop steps by two, and i + 1 < argc keeps argv[i
  // + 1] in range.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view option = argv[i];
    if (option == "--start") {
      options.start.start_record = ParseStart(argv[i + 1]);
    } else if (option == "--set") {
      const tsuzuri::script::ParsedSet set = tsuzuri::script::ParseSetOption(argv[i + 1]);
      if (!set.ok()) UsageError("set: " + set.error);
      // A repeated --set adds to the list in the order given, while a repeated --start or
      // --runaway-after replaces the earlier value.
      options.start.sets.push_back(set.value);
    } else if (option == "--runaway-after") {
      const std::optional<double> seconds = tsuzuri::script::ParseSeconds(argv[i + 1]);
      if (!seconds) {
        UsageError("--runaway-after: " + tsuzuri::script::NotSecondsMessage(argv[i + 1]));
      }
      options.runaway_seconds = *seconds;
    } else {
      UsageError("unknown option " + std::string(option));
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const WebArgs options = ParseOptions(argc, argv);
  tsuzuri::web::PageStream events;
  tsuzuri::script::EventLog log(events);
  tsuzuri::web::WebHost host(log);
  host.SetRunawaySeconds(options.runaway_seconds);
  tsuzuri::store::HeldRecords records;
  // The player talks to the transcript that stands before the host, not to the host itself. Each
  // object here refers to ones built above it, so the order of these declarations matters.
  tsuzuri::shell::Player player(host.Outward(), records, options.start);
  log.Follow(player);
  // The reader's comforts are for a reader: an action file plays as every scripted player does.
  std::optional<tsuzuri::web::WebReader> reader;
  if (!tsuzuri::web::PageScripted()) {
    reader.emplace(player, "/story/msg.txt");
    host.SetReader(&*reader);
  }
  host.Run(player);
}
