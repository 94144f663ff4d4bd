// SPDX-License-Identifier: MIT
#include "audio/warn.h"

#include <cstdio>

namespace tsuzuri::audio {

// Formats a report as one line on stderr and flushes it at once; WarnFile builds its message and
// goes through Warn.
void Warn(const std::string& device, const std::string& message) {
  std::fprintf(stderr, "tsuzuri: %s: %s\n", device.c_str(), message.c_str());
  std::fflush(stderr);
}

void WarnFile(const std::string& device, const std::string& file, const std::string& reason) {
  Warn(device, "cannot play \"" + file + "\": " + reason);
}

}  // namespace tsuzuri::audio
