// SPDX-License-Identifier: MIT
#pragma once
// The desktop platform with a transcript: every call the player makes goes on
// to the real windows, and what the headless player logs is logged here in
// the same words and order, through the same event log.

#include <string>

#include "script/event_log.h"
#include "core/platform/host.h"

namespace tsuzuri::desktop {

class QtHost;

// A device control that logs each command word, then passes it on.
class LoggingDevice : public platform::Device {
 public:
  LoggingDevice(script::EventLog& log, std::string name, platform::Device& device)
      : log_(log), name_(std::move(name)), device_(device) {}

  void SetFileName(const Text& path) override;
  void SendCommand(const Text& word) override;
  void SetFrom(int16_t from) override { device_.SetFrom(from); }
  void SetTo(int32_t to) override { device_.SetTo(to); }
  void SetNotify(bool notify) override { device_.SetNotify(notify); }
  int32_t MediaLength() override { return device_.MediaLength(); }

 private:
  script::EventLog& log_;
  std::string name_;
  platform::Device& device_;
  Text file_;
};

class LoggingHost : public platform::Host {
 public:
  LoggingHost(QtHost& host, script::EventLog& log);

  void ShowPage(const Text& caption) override;
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool visible) override;
  void SetNextPageVisible(bool visible) override;
  platform::Place MainPlace() override;
  void PlaceMain(platform::Place place) override;
  void ShowMain() override;
  void PageCleared() override;
  platform::Size ScreenSize() override;
  void SetBackdropEnabled(bool enabled) override;
  void HideBackdrop() override;
  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;
  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override;
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override;
  void OpenChoiceList() override;
  void FocusDecide() override;
  void PlaceChoice(platform::Place place) override;
  void CloseChoice() override;
  void ShowWatch() override;
  Text NameBox(int probe) override;
  void SetValueBox(int probe, const Text& value) override;
  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;
  void Poll() override;

 private:
  QtHost& host_;
  script::EventLog& log_;
  LoggingDevice midi_;
  LoggingDevice wave_;
};

}  // namespace tsuzuri::desktop
