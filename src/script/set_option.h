// SPDX-License-Identifier: MIT
#pragma once
// The NAME=VALUE form that sets a story variable from the command line.

#include <cstdint>
#include <string>
#include <utility>

#include "core/text.h"

namespace tsuzuri::script {

// The upper-case name (so calc::VarIndex finds its cell) and the value, or,
// when error is not empty, the words that say what is wrong with the text.
struct ParsedSet {
  std::pair<Text, int32_t> value;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Splits "NAME=VALUE": NAME is a whole one- or two-letter variable name in
// either case, VALUE a signed 32-bit decimal.
ParsedSet ParseSetOption(const std::string& arg);

}  // namespace tsuzuri::script
