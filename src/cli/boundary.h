// SPDX-License-Identifier: MIT
#pragma once
// The outermost catch of tsuzuri-cli: whatever escapes a subcommand (the
// core reports its own errors; this is for the rest, such as memory running
// out) ends the program with a line naming it and status 1, never through
// std::terminate.

#include <functional>
#include <string_view>

namespace tsuzuri::cli {

inline constexpr int kEscapedStatus = 1;

// Runs body and returns its status; anything it throws is reported on stderr
// as "program: what" and gives kEscapedStatus.
int CatchEscaped(std::string_view program, const std::function<int()>& body);

}  // namespace tsuzuri::cli
