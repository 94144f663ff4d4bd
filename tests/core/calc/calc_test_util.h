// SPDX-License-Identifier: MIT
#pragma once
// Small helpers shared by the calculation tests.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/calc/scan.h"
#include "core/calc/vars.h"
#include "core/error.h"
#include "core/text.h"

namespace tsuzuri::calc::testing {

using Assignments = std::initializer_list<std::pair<const char16_t*, int32_t>>;

inline Vars VarsWith(Assignments assignments) {
  Vars vars;
  for (const auto& [name, value] : assignments) vars[VarIndex(name)] = value;
  return vars;
}

// The box text of the FatalError that call throws, in UTF-8 for readable
// failures; "(no error)" when it returns.
inline std::string BoxTextOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalError& e) {
    return ToUtf8(e.BoxText());
  }
  return "(no error)";
}

// message, carriage return, "<", quoted, ">", as the statement errors read.
inline std::string Quoted(const char16_t* message, const char16_t* quoted) {
  return ToUtf8(QuotedReport(message, quoted));
}

}  // namespace tsuzuri::calc::testing
