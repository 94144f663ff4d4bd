// SPDX-License-Identifier: MIT
#pragma once
// Transcripts compared line by line, shown as a unified diff.

#include <string>
#include <string_view>

namespace tsuzuri::cli {

// The unified diff (three lines of context) that turns expected into actual,
// headed with the two names; "" when they are equal.
std::string UnifiedDiff(std::string_view expected, std::string_view actual,
                        std::string_view expected_name, std::string_view actual_name);

}  // namespace tsuzuri::cli
