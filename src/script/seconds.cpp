// SPDX-License-Identifier: MIT
#include "script/seconds.h"

#include <cmath>
#include <cstdlib>

namespace tsuzuri::script {

std::optional<double> ParseSeconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // An empty text leaves *end on its terminator, so it needs its own test; strtod also takes "inf"
  // and "nan", which isfinite refuses.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

std::string NotSecondsMessage(const std::string& text) {
  return "seconds, a number from 0 up, not \"" + text + "\"";
}

}  // namespace tsuzuri::script
