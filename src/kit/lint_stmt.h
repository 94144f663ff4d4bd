// SPDX-License-Identifier: MIT
#pragma once
// A statement checked without running it: variables are unknown, so only
// what fails whatever they hold is a failure. Numbers written in the
// statement are known and followed exactly, rewriting included.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"

namespace tsuzuri::kit {

// A variable named in a statement: where, as written, and what it does.
struct NameUse {
  size_t at = 0;        // index of the name's first letter in the statement
  std::string name;     // upper case, as the player reads it (one or two letters)
  std::string written;  // upper case, every letter and digit written there
  bool read = false;
  bool write = false;
};

// One rewrite that does what the statement means: text replaces the length
// characters from index at.
struct StmtFix {
  size_t at = 0;
  size_t length = 0;
  std::string text;
};

struct StmtFacts {
  // The player's report for a statement that always fails ("(ER02-2)... <1 >").
  std::optional<std::string> failure;
  std::string hint;  // with a failure: what it means and how to write it
  // With a failure of "<=" or ">=" and a number: the comparison the language has.
  std::optional<StmtFix> or_equal_fix;
  // With a failure of "==", "!=" or "<>" before a number: the one operator meant;
  // of "AB=-5": the store it means, "-5=AB".
  std::optional<StmtFix> operator_fix;
  // The statement's first operation stores into a variable, so the statement
  // yields 0: as a condition it is never true.
  bool yields_zero_by_store = false;
  std::string first_target;  // that variable's name, upper case
  bool stores = false;       // some operation of the statement stores
  // The result, when numbers alone decide it (a store yields 0).
  std::optional<int64_t> result;
  // A "&" whose second operand is a variable: that variable is stored into.
  std::string and_target;
  size_t and_at = 0;          // its index in the statement
  std::vector<NameUse> uses;  // in the order the player meets them
};

// stmt as the player passes it: the text with its closing space.
StmtFacts CheckStatement(TextView stmt);

// For a calculation "AB+1" that stores nothing, the one that does what it
// seems to mean ("1+AB"); "" when the statement is not of that shape.
std::string StoringForm(TextView stmt);

// For a condition "3>ST", which stores into ST, the comparison it seems to
// mean ("ST<3"); "" when the condition is not of that shape.
std::string ComparingForm(TextView cond);

}  // namespace tsuzuri::kit
