// SPDX-License-Identifier: MIT
#pragma once
// The browser page's platform. The windows are the page's HTML; the reader's
// part comes as action lines, from an action file (?actions=URL) or from the
// page's clicks and keys, and takes the same way through the player as in the
// headless player, so both write the same events for the same actions.

#include <array>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/debug/watch.h"
#include "core/platform/host.h"
#include "core/platform/window_sizes.h"
#include "core/shell/player.h"
#include "script/action_dispatcher.h"
#include "script/actions.h"
#include "script/event_log.h"
#include "script/player_args.h"
#include "script/transcript_host.h"
#include "web/web_device.h"
#include "web/web_reader.h"

namespace tsuzuri::web {

using script::kUsageStatus;

// While a run goes on this long, the page gets a moment now and then to
// draw and to take the reader's close.
inline constexpr double kYieldAfterSeconds = 1.5;

// An action file is played by the dispatcher every scripted player shares; the
// page's own clicks and keys take the reader's way below.
class WebHost : public platform::Host, private script::ReaderHands {
 public:
  explicit WebHost(script::EventLog& log);

  // How long a run may go on without stopping before an action file's next
  // action is taken inside it (0: never), as on every player.
  void SetRunawaySeconds(double seconds) { runaway_seconds_ = seconds; }

  // Start-up, then the reader's actions until the program ends. Never returns.
  [[noreturn]] void Run(shell::Player& player);

  // The platform to give the player: this one behind the transcript.
  platform::Host& Outward() { return transcript_; }

  void ShowPage(const Text& caption) override;
  void Refresh(const Text& caption, const Text& pending) override;
  void SetPendingVisible(bool visible) override;
  void SetNextPageVisible(bool visible) override;
  platform::Place MainPlace() override { return main_place_; }
  void PlaceMain(platform::Place place) override;
  void ShowMain() override;

  platform::Size ScreenSize() override;
  void SetBackdropEnabled(bool enabled) override;
  void HideBackdrop() override;

  void ShowMessageBox(const Text& text) override;
  [[noreturn]] void EndProgram(platform::ExitWhy why, int code) override;

  void LoadChoice() override;
  void AddChoiceItem(const Text& item) override { items_.push_back(item); }
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override { return selected_; }
  void OpenChoiceList() override;
  void FocusDecide() override;
  void PlaceChoice(platform::Place place) override;
  void CloseChoice() override;

  void ShowWatch() override;
  Text NameBox(int probe) override { return name_boxes_.at(probe); }
  void SetValueBox(int probe, const Text& value) override;

  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;

  void Poll() override;
  void PageCleared() override;

  // The reader's comforts, for a reader who plays (none for an action file).
  void SetReader(WebReader* reader) { reader_ = reader; }

 private:
  // A reader's action: an action line, or one of the page's own ("pick I":
  // item I of SelectF picked and decided; "timer": the watch window's own tick).
  struct Input {
    script::Action action;
    std::optional<int> pick;
    bool timer = false;
    bool none = false;  // a reader's command, done already
  };
  bool ReaderStopped(bool at_choice);
  void TurnPage();
  Input NextInput();
  void ApplyOnMain(const Input& input);
  void ApplyInChoice(const Input& input);
  bool ApplyWatchAction(const Input& input);
  void Choose(const script::Action& action);
  void Decide(int selected);
  void Tick(bool logged);
  void Reactivate();
  [[noreturn]] void UsageError(const script::ActionError& error);
  // The action file, read whole from the page, and its dispatcher.
  void StartScript();

  // ReaderHands, for an action file
  void ClickNextPage() override { player_->OnPageButtonClick(); }
  void CloseMain() override { player_->OnMainUnload(); }
  void ChooseItem(int index) override { Decide(index); }
  void DecideNothing() override { Decide(-1); }
  void TypeName(int box, const Text& text) override { name_boxes_.at(box) = text; }
  void TickWatch() override { Tick(true); }
  bool WatchShown() const override { return watch_shown_; }
  const std::vector<Text>& ChoiceEntries() const override { return player_->NoList(); }
  const shell::Player& Story() const override { return *player_; }

  script::EventLog& log_;
  shell::Player* player_ = nullptr;
  WebReader* reader_ = nullptr;
  WebDevice midi_;
  WebDevice wave_;
  script::TranscriptHost transcript_;  // over this host, once its devices are there
  bool scripted_ = false;
  double runaway_seconds_ = script::kDefaultRunawaySeconds;
  // The reader closed the main window from a message box: the box was answered,
  // and the close comes once the run has gone on from it.
  bool quit_after_box_ = false;
  platform::Place main_place_ = platform::kMainDesignPlace;
  bool main_shown_ = false;
  std::vector<Text> items_;
  int selected_ = -1;
  bool choice_open_ = false;
  bool watch_shown_ = false;
  std::array<Text, debug::kProbes> name_boxes_;
  std::array<Text, debug::kProbes> value_boxes_;
  int action_line_ = 0;
  std::istringstream script_text_;
  std::optional<script::ActionStream> script_stream_;
  std::optional<script::ActionDispatcher> dispatcher_;
  std::chrono::steady_clock::time_point last_stop_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point last_yield_ = last_stop_;
};

}  // namespace tsuzuri::web
