// SPDX-License-Identifier: MIT
#pragma once
// A device control of the page: each command word goes on to the page's Web
// Audio player (the transcript logs it on the way, as on every player). The
// media length is 0, as in the headless player, so both give the same events;
// a music or sound file every player refuses gives the same box as there.

#include <string>

#include "audio/medium_check.h"
#include "core/platform/host.h"

namespace tsuzuri::web {

class WebDevice : public platform::Device {
 public:
  WebDevice(const char* name, audio::Channel channel) : name_(name), channel_(channel) {}

  void SetFileName(const Text& path) override { file_ = path; }
  void SendCommand(const Text& word) override;
  void SetFrom(int16_t) override {}
  void SetTo(int32_t) override {}
  void SetNotify(bool) override {}
  int32_t MediaLength() override { return 0; }

 private:
  const char* name_;
  audio::Channel channel_;
  Text file_;
};

}  // namespace tsuzuri::web
