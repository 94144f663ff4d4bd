// SPDX-License-Identifier: MIT
#pragma once
// A device control that plays nothing: each command word goes into the event
// log, and the media length is always 0.

#include <string>

#include "script/event_log.h"
#include "core/platform/host.h"

namespace tsuzuri::script {

class RecordingDevice : public platform::Device {
 public:
  RecordingDevice(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}

  void SetFileName(const Text& path) override { file_ = path; }
  void SendCommand(const Text& word) override { log_.Device(name_, word, file_); }
  void SetFrom(int16_t) override {}
  void SetTo(int32_t) override {}
  void SetNotify(bool) override {}
  int32_t MediaLength() override { return 0; }
  const Text& FileName() const { return file_; }

 private:
  EventLog& log_;
  std::string name_;
  Text file_;
};

}  // namespace tsuzuri::script
