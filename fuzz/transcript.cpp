// SPDX-License-Identifier: MIT
// The headless player's two text formats on fuzzed bytes: action lines must
// parse or be refused with ActionError, and every text written into a
// transcript must be a JSON string that reads back as the text's UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/store/codepage.h"
#include "core/text.h"
#include "script/actions.h"
#include "script/event_log.h"

namespace {

using tsuzuri::Text;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

void ParseLines(std::string_view input) {
  int line_number = 0;
  size_t pos = 0;
  while (pos <= input.size()) {
    size_t end = input.find('\n', pos);
    if (end == std::string_view::npos) end = input.size();
    try {
      tsuzuri::script::ParseAction(input.substr(pos, end - pos), ++line_number);
    } catch (const tsuzuri::script::ActionError&) {
    }
    pos = end + 1;
  }
}

void CheckJson(const Text& text) {
  std::string literal = tsuzuri::script::JsonString(text);
  nlohmann::json parsed = nlohmann::json::parse(literal, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_string()) Finding("JsonString is not a JSON string");
  if (parsed.get<std::string>() != tsuzuri::ToUtf8(text))
    Finding("JsonString reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ParseLines(bytes);
  CheckJson(tsuzuri::store::DecodeCp932(bytes));
  Text from_utf8 = tsuzuri::FromUtf8(bytes);
  CheckJson(from_utf8);
  if (tsuzuri::FromUtf8(tsuzuri::ToUtf8(from_utf8)) != from_utf8) {
    Finding("FromUtf8(ToUtf8(text)) differs");
  }
  return 0;
}
