// SPDX-License-Identifier: MIT
#include "audio/warn.h"

#include <errno.h>  // program_invocation_short_name

#include <cstdio>

namespace tsuzuri::audio {

void Warn(const std::string& device, const std::string& message) {
  // The module serves both players: each warning names the one it runs in.
  std::fprintf(stderr, "%s: %s: %s\n", program_invocation_short_name, device.c_str(),
               message.c_str());
  std::fflush(stderr);
}

void WarnFile(const std::string& device, const std::string& file, const std::string& reason) {
  Warn(device, "cannot play \"" + file + "\": " + reason);
}

}  // namespace tsuzuri::audio
