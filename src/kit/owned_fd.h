// SPDX-License-Identifier: MIT
#pragma once
// The owned file descriptor, and a whole write to one.

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "core/os/file.h"

namespace tsuzuri::kit {

// The one owned descriptor, as the kit has long called it.
using Fd = os::File;

// False with errno set when a write fails; a short write goes on.
inline bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace tsuzuri::kit
