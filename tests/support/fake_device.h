// SPDX-License-Identifier: MIT
#pragma once
// A device that plays nothing and writes every call it gets as one line,
// "<device>.<call>", so a device call reads the same in every test:
//   MIDIPlay.FileName=bgm.mid  MIDIPlay.Command=open  MIDIPlay.From=0
//   MIDIPlay.MediaLength       MIDIPlay.To=1234       MIDIPlay.Notify=1
// Header-only, for any test folder.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/host.h"
#include "core/text.h"

namespace tsuzuri::testing {

class FakeDevice : public platform::Device {
 public:
  using Sink = std::function<void(std::string)>;

  FakeDevice(std::string name, std::vector<std::string>& log)
      : FakeDevice(std::move(name), [&log](std::string call) { log.push_back(std::move(call)); }) {}
  FakeDevice(std::string name, Sink sink) : name_(std::move(name)), sink_(std::move(sink)) {}

  void SetFileName(const Text& path) override { Log(".FileName=" + ToUtf8(path)); }
  void SendCommand(const Text& word) override { Log(".Command=" + ToUtf8(word)); }
  void SetFrom(int16_t from) override { Log(".From=" + std::to_string(from)); }
  void SetTo(int32_t to) override { Log(".To=" + std::to_string(to)); }
  void SetNotify(bool notify) override { Log(std::string(".Notify=") + (notify ? "1" : "0")); }
  int32_t MediaLength() override {
    Log(".MediaLength");
    return media_length;
  }

  int32_t media_length = 1234;  // what MediaLength answers

 private:
  void Log(const std::string& call) { sink_(name_ + call); }
  std::string name_;
  Sink sink_;
};

}  // namespace tsuzuri::testing
