// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/calc/vars.h"
#include "core/text.h"

namespace tsuzuri::calc {

// Evaluates one statement (callers append the closing space). Writes the
// target cell when the second operand is a variable, and then yields 0.
// Throws FatalError with the box text of the first error met. A statement's
// pending steps are kept on the heap, so any length of statement is safe.
int32_t EvalStmt(TextView stmt, Vars& vars);

}  // namespace tsuzuri::calc
