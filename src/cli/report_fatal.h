#pragma once

#include "core/error.h"

namespace tsuzuri::cli {

// The box text on stderr for a terminal: UTF-8, each carriage return a line break.
void ReportFatal(const FatalError& error);

}  // namespace tsuzuri::cli
