// SPDX-License-Identifier: MIT
#pragma once
// A host that shows nothing, for benchmarks of the core's own work. The end of
// the program comes back to the benchmark as Ended.

#include <benchmark/benchmark.h>

#include "core/platform/host.h"
#include "core/platform/silent_device.h"

namespace tsuzuri::bench {

// Lets the core run with no window behind it: calls that would show, move or hide something do
// nothing, and queries get fixed answers. EndProgram alone changes the control flow, throwing
// Ended up through the core, so a benchmark whose story ends must catch it around the call that
// runs the story.
struct Ended {};

class QuietHost : public platform::Host {
 public:
  void ShowPage(const Text&) override {}
  void Refresh(const Text& caption, const Text&) override {
    // Keeps the compiler from dropping the work of building a caption that nothing here reads.
    benchmark::DoNotOptimize(caption.data());
  }
  void SetPendingVisible(bool) override {}
  void SetNextPageVisible(bool) override {}
  platform::Place MainPlace() override { return {}; }
  void PlaceMain(platform::Place) override {}
  void ShowMain() override {}
  platform::Size ScreenSize() override { return {12000, 9000}; }
  void SetBackdropEnabled(bool) override {}
  void HideBackdrop() override {}
  void ShowMessageBox(const Text&) override {}
  // Being noreturn, this may not simply return, and exiting would end the whole benchmark process.
  [[noreturn]] void EndProgram(platform::ExitWhy, int) override { throw Ended{}; }
  void LoadChoice() override {}
  void AddChoiceItem(const Text&) override {}
  void ShowChoiceModal() override {}
  int ChoiceSelectedIndex() override { return -1; }
  void OpenChoiceList() override {}
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override {}
  void ShowWatch() override {}
  Text NameBox(int) override { return {}; }
  void SetValueBox(int, const Text&) override {}
  // Both players share device_, which lives as long as the host.
  platform::Device& MidiPlay() override { return device_; }
  platform::Device& WavePlay() override { return device_; }
  std::optional<Text> LoadPicture(const Text&) override { return std::nullopt; }

 private:
  platform::SilentDevice device_;
};

}  // namespace tsuzuri::bench
