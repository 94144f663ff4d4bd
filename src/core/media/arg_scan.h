// SPDX-License-Identifier: MIT
#pragma once
// Cutting a "/"-terminated name out of script text.

#include <cstdint>

#include "core/text.h"

namespace tsuzuri::media {

// The characters before the first "/"; the whole text when it holds none.
Text ArgName(TextView text);
// The 1-based position of the first "/": the name's length plus one, also
// when the text ends before any "/" (the position just past the end).
int32_t ArgSkip(TextView text);

}  // namespace tsuzuri::media
