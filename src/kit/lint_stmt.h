#pragma once
// A statement checked without running it: variables are unknown, so only
// what fails whatever they hold is a failure. Numbers written in the
// statement are known and followed exactly, rewriting included.

#include <cstdint>
#include <optional>
#include <string>

#include "core/text.h"

namespace tsuzuri::kit {

struct StmtFacts {
  // The player's report for a statement that always fails ("(ER02-2)... <1 >").
  std::optional<std::string> failure;
  // The statement's first operation stores into a variable, so the statement
  // yields 0: as a condition it is never true.
  bool yields_zero_by_store = false;
  std::string first_target;  // that variable's name, upper case
  bool stores = false;       // some operation of the statement stores
  // The result, when numbers alone decide it (a store yields 0).
  std::optional<int64_t> result;
};

// stmt as the player passes it: the text with its closing space.
StmtFacts CheckStatement(TextView stmt);

}  // namespace tsuzuri::kit
