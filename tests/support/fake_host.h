// SPDX-License-Identifier: MIT
#pragma once
// A host for tests: records every call in order as a string, answers the
// modal waits from answers given in advance, and throws ProgramEnded from
// EndProgram so a test sees the end. Header-only, for any test folder.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/platform/host.h"
#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "core/text.h"
#include "support/fake_device.h"
#include "support/memory_records.h"

namespace tsuzuri::testing {

// Thrown by FakeHost::EndProgram; never a FatalError, so no event method
// catches it.
struct ProgramEnded {
  platform::ExitWhy why;
  int code;
};

inline std::string U8(TextView text) { return ToUtf8(text); }

class FakeHost : public platform::Host {
 public:
  // --- answers and settings, given before the run ---
  shell::Player* player = nullptr;  // events raised from inside modal waits go here
  // One entry per click of Command1 while SelectForm is shown: the index
  // selected in SelectF then, -1 for none.
  std::deque<int> decide_selections;
  // Run inside every modal wait (message box, choice window), before it returns.
  std::function<void()> during_modal;
  platform::Size screen{12000, 9000};
  platform::Place main_place{2100, 1710};
  std::array<Text, 7> name_boxes;
  std::array<Text, 7> value_boxes;
  std::map<Text, Text> picture_failures;  // path -> reason

  // --- what happened ---
  std::vector<std::string> calls;
  std::vector<Text> message_boxes;
  std::vector<Text> choice_items;
  bool choice_shown = false;
  FakeDevice midi{"MIDIPlay", calls};
  FakeDevice wave{"WavePlay", calls};

  // The calls that start with prefix, in order.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& call : calls) {
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    }
    return out;
  }

  void ShowPage(const Text& caption) override { calls.push_back("ShowPage(" + U8(caption) + ")"); }
  void Refresh(const Text& caption, const Text& pending) override {
    calls.push_back("Refresh(" + U8(caption) + "|" + U8(pending) + ")");
  }
  void SetPendingVisible(bool visible) override {
    calls.push_back(std::string("SetPendingVisible(") + (visible ? "1" : "0") + ")");
  }
  void SetNextPageVisible(bool visible) override {
    calls.push_back(std::string("SetNextPageVisible(") + (visible ? "1" : "0") + ")");
  }
  platform::Place MainPlace() override {
    calls.push_back("MainPlace");
    return main_place;
  }
  void PlaceMain(platform::Place place) override {
    main_place = place;
    calls.push_back("PlaceMain(" + std::to_string(place.left) + "," + std::to_string(place.top) +
                    ")");
  }
  void ShowMain() override { calls.push_back("ShowMain"); }

  platform::Size ScreenSize() override {
    calls.push_back("ScreenSize");
    return screen;
  }
  void SetBackdropEnabled(bool enabled) override {
    calls.push_back(std::string("SetBackdropEnabled(") + (enabled ? "1" : "0") + ")");
  }
  void HideBackdrop() override { calls.push_back("HideBackdrop"); }

  void ShowMessageBox(const Text& text) override {
    calls.push_back("MessageBox(" + U8(text) + ")");
    message_boxes.push_back(text);
    if (during_modal) during_modal();
  }
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override {
    calls.push_back("EndProgram(" + std::to_string(static_cast<int>(why)) + "," +
                    std::to_string(code) + ")");
    throw ProgramEnded{why, code};
  }

  void LoadChoice() override {
    calls.push_back("LoadChoice");
    choice_items.clear();
  }
  void AddChoiceItem(const Text& item) override {
    calls.push_back("AddChoiceItem(" + U8(item) + ")");
    choice_items.push_back(item);
  }
  void ShowChoiceModal() override {
    calls.push_back("ShowChoiceModal");
    choice_shown = true;
    // Without a player the wait returns after during_modal, undecided, for
    // tests of the choice functions on their own.
    if (player == nullptr) {
      if (during_modal) during_modal();
      return;
    }
    player->OnChoiceActivate();
    if (during_modal) during_modal();
    while (choice_shown) {
      if (decide_selections.empty()) throw std::logic_error("FakeHost: no answer left");
      selected_ = decide_selections.front();
      decide_selections.pop_front();
      player->OnChoiceDecide();
    }
  }
  int ChoiceSelectedIndex() override {
    calls.push_back("ChoiceSelectedIndex");
    return selected_;
  }
  void OpenChoiceList() override { calls.push_back("OpenChoiceList"); }
  void FocusDecide() override { calls.push_back("FocusDecide"); }
  void PlaceChoice(platform::Place place) override {
    calls.push_back("PlaceChoice(" + std::to_string(place.left) + "," + std::to_string(place.top) +
                    ")");
  }
  void CloseChoice() override {
    calls.push_back("CloseChoice");
    choice_shown = false;
    choice_items.clear();
  }

  void ShowWatch() override { calls.push_back("ShowWatch"); }
  Text NameBox(int probe) override { return name_boxes.at(probe); }
  void SetValueBox(int probe, const Text& value) override {
    calls.push_back("SetValueBox(" + std::to_string(probe) + "," + U8(value) + ")");
    value_boxes.at(probe) = value;
  }

  platform::Device& MidiPlay() override { return midi; }
  platform::Device& WavePlay() override { return wave; }
  std::optional<Text> LoadPicture(const Text& path) override {
    calls.push_back("LoadPicture(" + U8(path) + ")");
    auto failure = picture_failures.find(path);
    if (failure == picture_failures.end()) return std::nullopt;
    return failure->second;
  }

  void Poll() override {
    ++polls;
    if (on_poll) on_poll();
  }
  int polls = 0;
  std::function<void()> on_poll;

 private:
  int selected_ = -1;
};

}  // namespace tsuzuri::testing
