// SPDX-License-Identifier: MIT
#pragma once

#include "core/platform/host.h"

namespace tsuzuri::platform {

// A device that plays nothing: --no-audio, audio that failed to open, and
// hosts that measure or fuzz the core.
class SilentDevice : public Device {
 public:
  void SetFileName(const Text&) override {}
  void SendCommand(const Text&) override {}
  void SetFrom(int16_t) override {}
  void SetTo(int32_t) override {}
  void SetNotify(bool) override {}
  int32_t MediaLength() override { return 0; }
};

}  // namespace tsuzuri::platform
