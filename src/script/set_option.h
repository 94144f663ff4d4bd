// SPDX-License-Identifier: MIT
#pragma once
// The NAME=VALUE form that sets a story variable from the command line.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <utility>

#include "core/text.h"

namespace tsuzuri::script {

// Splits "NAME=VALUE": NAME is a whole one- or two-letter variable name in
// either case, VALUE a signed 32-bit decimal. Returns the upper-case name
// (so calc::VarIndex finds its cell) and the value. Throws CLI::ValidationError.
std::pair<Text, int32_t> ParseSetOption(const std::string& arg);

// A CLI11 check that accepts exactly what ParseSetOption accepts.
CLI::Validator SetOptionValidator();

}  // namespace tsuzuri::script
