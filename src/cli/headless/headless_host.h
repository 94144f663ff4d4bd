#pragma once
// The headless player's platform: windows that show nothing, boxes closed at
// once, devices that only record, pictures loaded by the common loader. Every
// event goes into the event log; the reader's part comes from an action stream.

#include <array>
#include <chrono>
#include <vector>

#include "script/actions.h"
#include "script/event_log.h"
#include "script/player_args.h"
#include "script/recording_device.h"
#include "core/platform/host.h"
#include "core/platform/window_sizes.h"
#include "core/shell/player.h"

namespace tsuzuri::headless {

// The host is the scripted side's main user: its names read as its own.
using namespace script;

// A run that has gone on this long without stopping is taken for one that
// never stops. Long enough that a story's real loops finish first.
inline constexpr double kDefaultRunawaySeconds = 10.0;

class HeadlessHost : public platform::Host {
 public:
  // program names the command in usage messages ("tsuzuri-cli run").
  HeadlessHost(EventLog& log, ActionStream& actions, std::string program);

  // Seconds after which a run that has not stopped takes the next action
  // (see Poll); 0 never does, so such a run goes on until it is killed.
  void SetRunawaySeconds(double seconds) { runaway_seconds_ = seconds; }

  // Start-up, then the actions one by one until the program ends: by the
  // script, a reported error, the close action, the end of the actions, or a
  // usage error. Never returns.
  [[noreturn]] void Run(shell::Player& player);

  void ShowPage(const Text&) override {}
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool) override {}
  void SetNextPageVisible(bool) override {}
  platform::Place MainPlace() override { return main_place_; }
  void PlaceMain(platform::Place place) override { main_place_ = place; }
  void ShowMain() override { main_shown_ = true; }

  platform::Size ScreenSize() override;
  void SetBackdropEnabled(bool) override {}
  void HideBackdrop() override {}

  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;

  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override { items_.push_back(item); }
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override { return selected_; }
  void OpenChoiceList() override;
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override;

  void ShowWatch() override;
  Text NameBox(int probe) override;
  void SetValueBox(int probe, const Text& value) override;

  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;

  // A run that has gone on for the runaway time without stopping is taken
  // for one that never will: the next action is then taken inside the run,
  // and only the close (or the end of the actions) applies there, as in a
  // window where the reader can do nothing else.
  void Poll() override;

 private:
  // The next action; at the end of the actions the program ends (eof).
  Action NextAction();
  void ApplyOnMain(const Action& action);
  void ApplyInChoice(const Action& action);
  // The actions both windows accept; false when the action is not one of them.
  bool ApplyWatchAction(const Action& action);
  void Choose(const Action& action);
  void Tick();
  // A modal wait has closed: the main window is activated again, once.
  void Reactivate();
  [[noreturn]] void UsageError(const ActionError& error);

  EventLog& log_;
  ActionStream& actions_;
  std::string program_;
  shell::Player* player_ = nullptr;
  RecordingDevice midi_;
  RecordingDevice wave_;
  platform::Place main_place_ = platform::kMainDesignPlace;
  bool main_shown_ = false;
  std::vector<Text> items_;  // SelectF
  int selected_ = -1;
  bool choice_open_ = false;
  bool watch_shown_ = false;
  std::array<Text, debug::kProbes> name_boxes_;
  std::array<Text, debug::kProbes> value_boxes_;
  double runaway_seconds_ = kDefaultRunawaySeconds;
  std::chrono::steady_clock::time_point last_stop_ = std::chrono::steady_clock::now();
};

}  // namespace tsuzuri::headless
