// SPDX-License-Identifier: MIT
#pragma once
// A device control in front of another: an "open" of a file the channel
// refuses (RefusedMediumBox) ends the run with its box before the device
// behind ever sees it; every other call goes straight through.

#include "audio/medium_check.h"
#include "core/platform/host.h"

namespace tsuzuri::audio {

class MediumGate : public platform::Device {
 public:
  MediumGate(Channel channel, platform::Device& device) : channel_(channel), device_(device) {}

  void SetFileName(const Text& path) override;
  // Throws FatalError with the box for an "open" of a refused file.
  void SendCommand(const Text& word) override;
  void SetFrom(int16_t from) override { device_.SetFrom(from); }
  void SetTo(int32_t to) override { device_.SetTo(to); }
  void SetNotify(bool notify) override { device_.SetNotify(notify); }
  int32_t MediaLength() override { return device_.MediaLength(); }

 private:
  Channel channel_;
  platform::Device& device_;
  Text file_name_;
};

// Throws FatalError with the box when word is "open" (in any case) and
// channel refuses the file at path.
void CheckOpen(Channel channel, const Text& word, const Text& path);

}  // namespace tsuzuri::audio
