// SPDX-License-Identifier: MIT
#pragma once
// The version of this build, as both programs print it.

#include <string>

namespace tsuzuri::version {

// "0.1.0", the project's own version.
const char* Number();

// "0.1.0" from a release source tree; "0.1.0 (git e4cb583-dirty)" when built
// from a checkout.
std::string Described();

}  // namespace tsuzuri::version
