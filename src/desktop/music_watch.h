// SPDX-License-Identifier: MIT
#pragma once
// The music device as the player drives it, watched on its way: which file
// it has open and whether it was last told to play, so a quick save can
// start the same music again.

#include <optional>

#include "core/platform/host.h"

namespace tsuzuri::desktop {

class MusicWatch : public platform::Device {
 public:
  explicit MusicWatch(platform::Device& device) : device_(device) {}

  void SetFileName(const Text& path) override;
  void SendCommand(const Text& word) override;
  void SetFrom(int16_t from) override { device_.SetFrom(from); }
  void SetTo(int32_t to) override { device_.SetTo(to); }
  void SetNotify(bool notify) override { device_.SetNotify(notify); }
  int32_t MediaLength() override { return device_.MediaLength(); }

  // The file open on the device while it plays (or was last told to).
  std::optional<Text> Playing() const;

 private:
  platform::Device& device_;
  Text given_;  // FileName, taken at the next open
  Text open_;
  bool playing_ = false;
};

}  // namespace tsuzuri::desktop
