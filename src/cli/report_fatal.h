// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "core/error.h"

namespace tsuzuri::cli {

// "PROGRAM: " and the box text on stderr for a terminal: UTF-8, each carriage
// return a line break.
void ReportFatal(const std::string& program, const FatalError& error);

}  // namespace tsuzuri::cli
