// SPDX-License-Identifier: MIT
#pragma once
// The one transcript of every scripted player: a platform that logs each call
// the player (and the action dispatcher, as its ender) makes, in the event
// log's words and order, then passes it on to the host that shows it. The
// hosts themselves log nothing but the watch window's ticks, which only they see.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/host.h"
#include "script/event_log.h"

namespace tsuzuri::script {

// A device control that logs each command word, then passes it on.
class TranscriptDevice : public platform::Device {
 public:
  TranscriptDevice(EventLog& log, std::string name, platform::Device& device)
      : log_(log), name_(std::move(name)), device_(device) {}

  void SetFileName(const Text& path) override;
  void SendCommand(const Text& word) override;
  void SetFrom(int16_t from) override { device_.SetFrom(from); }
  void SetTo(int32_t to) override { device_.SetTo(to); }
  void SetNotify(bool notify) override { device_.SetNotify(notify); }
  int32_t MediaLength() override { return device_.MediaLength(); }

 private:
  EventLog& log_;
  std::string name_;
  platform::Device& device_;
  Text file_;
};

class TranscriptHost : public platform::Host {
 public:
  // host's devices are asked for once, here.
  TranscriptHost(platform::Host& host, EventLog& log);

  // A transcript that could not be written ends the program with status 1
  // and a message naming program; without it the host sees to that itself.
  void ReportWriteErrorsAs(std::string program) { program_ = std::move(program); }

  // Called before a box is logged: a host whose reader closed the player at
  // the box before ends there, so the new box is never shown nor logged.
  void BeforeEachBox(std::function<void()> hook) { before_box_ = std::move(hook); }

  void ShowPage(const Text& caption) override { host_.ShowPage(caption); }
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool visible) override { host_.SetPendingVisible(visible); }
  void SetNextPageVisible(bool visible) override { host_.SetNextPageVisible(visible); }
  platform::Place MainPlace() override { return host_.MainPlace(); }
  void PlaceMain(platform::Place place) override { host_.PlaceMain(place); }
  void ShowMain() override { host_.ShowMain(); }
  void PageCleared() override { host_.PageCleared(); }
  platform::Size ScreenSize() override { return host_.ScreenSize(); }
  void SetBackdropEnabled(bool enabled) override { host_.SetBackdropEnabled(enabled); }
  void HideBackdrop() override { host_.HideBackdrop(); }
  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;
  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override;
  void ShowChoiceModal() override { host_.ShowChoiceModal(); }
  int ChoiceSelectedIndex() override { return host_.ChoiceSelectedIndex(); }
  void OpenChoiceList() override;
  void FocusDecide() override { host_.FocusDecide(); }
  void PlaceChoice(platform::Place place) override { host_.PlaceChoice(place); }
  void CloseChoice() override;
  void ShowWatch() override;
  Text NameBox(int probe) override { return host_.NameBox(probe); }
  void SetValueBox(int probe, const Text& value) override { host_.SetValueBox(probe, value); }
  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;
  void Poll() override { host_.Poll(); }

 private:
  platform::Host& host_;
  EventLog& log_;
  TranscriptDevice midi_;
  TranscriptDevice wave_;
  std::vector<Text> items_;  // SelectF, as the player filled it
  std::string program_;
  std::function<void()> before_box_;
};

}  // namespace tsuzuri::script
