// SPDX-License-Identifier: MIT
#pragma once
// A length of time as every player takes it from its reader: whole or
// fractional seconds, 0 or more.

#include <optional>
#include <string>

namespace tsuzuri::script {

// The seconds text gives, or nothing when it is not a finite number from 0 up.
std::optional<double> ParseSeconds(const std::string& text);

// What every player says of a text ParseSeconds refuses, after the option's name.
std::string NotSecondsMessage(const std::string& text);

}  // namespace tsuzuri::script
