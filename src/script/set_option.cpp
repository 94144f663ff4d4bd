// SPDX-License-Identifier: MIT
#include "script/set_option.h"

#include <algorithm>
#include <charconv>

#include "core/calc/scan.h"

namespace tsuzuri::script {

namespace {

// Ranges spelled out keep the test free of the locale, and the bytes of a non-ASCII UTF-8 letter
// fail it.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

ParsedSet ParseSetOption(const std::string& arg) {
  // The first '=' splits, so "A=1=2" has the value "1=2", which the number check below refuses.
  const size_t eq = arg.find('=');
  if (eq == std::string::npos) return {{}, "expected NAME=VALUE, got \"" + arg + "\""};
  const std::string name = arg.substr(0, eq);
  const std::string value = arg.substr(eq + 1);
  if (name.empty() || name.size() > 2 || !std::all_of(name.begin(), name.end(), IsAsciiLetter)) {
    return {{}, "variable name must be one or two letters A-Z, got \"" + name + "\""};
  }
  int32_t number = 0;
  const char* end = value.data() + value.size();
  // from_chars takes a leading '-' but no '+' or space. "12x" stops ptr before end, and 2147483648
  // sets ec as out of range.
  const auto [ptr, ec] = std::from_chars(value.data(), end, number);
  if (value.empty() || ec != std::errc() || ptr != end) {
    return {{}, "value must be a signed 32-bit decimal integer, got \"" + value + "\""};
  }
  return {{calc::VarName(calc::VarIndex(FromUtf8(name))), number}, {}};
}

}  // namespace tsuzuri::script
