// SPDX-License-Identifier: MIT
#pragma once
// The headless player's platform: windows that show nothing, boxes closed at
// once, devices that only record (and refuse the music and sound files every player
// refuses), pictures loaded by the common loader. Every
// event goes into the event log through the transcript every scripted player
// shares (Outward()); the reader's part comes from an action stream.

#include <array>
#include <vector>

#include "audio/medium_check.h"
#include "core/platform/host.h"
#include "core/platform/window_sizes.h"
#include "core/shell/player.h"
#include "script/action_dispatcher.h"
#include "script/actions.h"
#include "script/event_log.h"
#include "script/transcript_host.h"

namespace tsuzuri::headless {

class HeadlessHost : public platform::Host, private script::ReaderHands {
 public:
  // program names the command in usage messages ("tsuzuri-cli run").
  HeadlessHost(script::EventLog& log, script::ActionStream& actions, std::string program);

  // Seconds after which a run that has not stopped takes the next action
  // (see Poll); 0 never does, so such a run goes on until it is killed.
  void SetRunawaySeconds(double seconds) { dispatcher_.SetRunawaySeconds(seconds); }
  void SetFailOnEof(bool fail) { dispatcher_.SetFailOnEof(fail); }
  // The most bytes of events the run writes (0: no bound); the event that
  // would pass it ends the program instead (ActionDispatcher::OutputFull).
  void SetMaxOutput(uint64_t bytes);

  // Start-up, then the actions one by one until the program ends: by the
  // script, a reported error, the close action, the end of the actions, or a
  // usage error. Never returns.
  [[noreturn]] void Run(shell::Player& player);

  // The platform to give the player: this one behind the transcript.
  platform::Host& Outward() { return transcript_; }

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
  void AddChoiceItem(const Text&) override {}
  void ShowChoiceModal() override;
  int ChoiceSelectedIndex() override { return selected_; }
  void OpenChoiceList() override {}
  void FocusDecide() override {}
  void PlaceChoice(platform::Place) override {}
  void CloseChoice() override;

  void ShowWatch() override;
  Text NameBox(int probe) override;
  void SetValueBox(int probe, const Text& value) override;

  platform::Device& MidiPlay() override { return midi_; }
  platform::Device& WavePlay() override { return wave_; }
  std::optional<Text> LoadPicture(const Text& path) override;

  // A run that has gone on for the runaway time without stopping takes the
  // next action inside it (ActionDispatcher::PollRun).
  void Poll() override { dispatcher_.PollRun(); }

  script::ActionDispatcher& Dispatcher() { return dispatcher_; }

 private:
  // ReaderHands: each action goes straight to the player's event method.
  void ClickNextPage() override { player_->OnPageButtonClick(); }
  void CloseMain() override { player_->OnMainUnload(); }
  void ChooseItem(int index) override;
  void DecideNothing() override;
  void TypeName(int box, const Text& text) override { name_boxes_.at(box) = text; }
  void TickWatch() override;
  bool WatchShown() const override { return watch_shown_; }
  const std::vector<Text>& ChoiceEntries() const override { return player_->NoList(); }
  const shell::Player& Story() const override { return *player_; }

  // A modal wait has closed: the main window is activated again, once.
  void Reactivate();

  // Plays nothing, and refuses the files every player refuses.
  class CheckedDevice : public platform::Device {
   public:
    explicit CheckedDevice(audio::Channel channel) : channel_(channel) {}
    void SetFileName(const Text& path) override { file_ = path; }
    void SendCommand(const Text& word) override;
    void SetFrom(int16_t) override {}
    void SetTo(int32_t) override {}
    void SetNotify(bool) override {}
    int32_t MediaLength() override { return 0; }

   private:
    audio::Channel channel_;
    Text file_;
  };

  script::EventLog& log_;
  CheckedDevice midi_;
  CheckedDevice wave_;
  script::TranscriptHost transcript_;  // over this host, once its devices are there
  script::ActionDispatcher dispatcher_;
  shell::Player* player_ = nullptr;
  platform::Place main_place_ = platform::kMainDesignPlace;
  bool main_shown_ = false;
  int selected_ = -1;
  bool choice_open_ = false;
  bool watch_shown_ = false;
  std::array<Text, debug::kProbes> name_boxes_;
  std::array<Text, debug::kProbes> value_boxes_;
};

}  // namespace tsuzuri::headless
