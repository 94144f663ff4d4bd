// SPDX-License-Identifier: MIT
#pragma once
// The audio layer's only report: one line on stderr. Playback problems never
// stop the story.

#include <string>

namespace tsuzuri::audio {

// "<program>: <device>: <message>", program as it was started ("tsuzuri",
// "tsuzuri-cli").
void Warn(const std::string& device, const std::string& message);
// "<program>: <device>: cannot play "<file>": <reason>"
void WarnFile(const std::string& device, const std::string& file, const std::string& reason);

}  // namespace tsuzuri::audio
