// SPDX-License-Identifier: MIT
#include "cli/headless/headless_host.h"

#include <cstdlib>
#include <iostream>

#include "audio/medium_gate.h"
#include "modules/picture_client.h"

namespace tsuzuri::headless {

// Stands in for the windows of a player and feeds it the reader's actions. Run starts the player
// and then steps the dispatcher for good; actions come back as calls such as ChooseItem, which
// pass them to the player's events. A choice nests a second loop inside the first, ended by
// CloseChoice.
HeadlessHost::HeadlessHost(script::EventLog& log, script::ActionStream& actions,
                           std::string program)
    : log_(log),
      midi_(audio::Channel::kMusic),
      wave_(audio::Channel::kSound),
      transcript_(*this, log),
      dispatcher_(actions, *this, transcript_, std::move(program)) {}

void HeadlessHost::CheckedDevice::SendCommand(const Text& word) {
  audio::CheckOpen(channel_, word, file_);
}

void HeadlessHost::SetMaxOutput(uint64_t bytes) {
  log_.BoundBytes(bytes, [this, bytes] { dispatcher_.OutputFull(bytes); });
}

void HeadlessHost::Run(shell::Player& player) {
  // Set before the first event, because the methods below reach the player through this pointer.
  player_ = &player;
  player.OnMainLoad();
  player.OnBackActivate();
  if (main_shown_) player.OnMainActivate();
  for (;;) dispatcher_.Step(script::Where::kMain);
}

void HeadlessHost::ChooseItem(int index) {
  // Stored first, as the player can ask for the selected index while it handles the event.
  selected_ = index;
  player_->OnChoiceDecide();
}

void HeadlessHost::DecideNothing() {
  selected_ = -1;
  player_->OnChoiceDecide();
}

void HeadlessHost::TickWatch() {
  // Before the watch window is shown, a tick neither reaches the player nor logs probes.
  if (!watch_shown_) return;
  player_->OnWatchTick();
  log_.Probes(value_boxes_);
}

void HeadlessHost::Reactivate() {
  if (main_shown_) player_->OnMainActivate();
}

void HeadlessHost::Refresh(const Text&, const Text&) { dispatcher_.Stopped(); }

platform::Size HeadlessHost::ScreenSize() { return platform::kStandInScreen; }

void HeadlessHost::ShowMessageBox(const Text&) { Reactivate(); }

void HeadlessHost::EndProgram(platform::ExitWhy, int code) {
  std::cout.flush();
  std::exit(code);
}

void HeadlessHost::LoadChoice() { selected_ = -1; }

void HeadlessHost::ShowChoiceModal() {
  choice_open_ = true;
  // The flag is already set here, so a close during activation skips the loop.
  player_->OnChoiceActivate();
  while (choice_open_) dispatcher_.Step(script::Where::kChoice);
  Reactivate();
}

void HeadlessHost::CloseChoice() {
  choice_open_ = false;
  selected_ = -1;
}

void HeadlessHost::ShowWatch() { watch_shown_ = true; }

Text HeadlessHost::NameBox(int probe) { return name_boxes_.at(probe); }

void HeadlessHost::SetValueBox(int probe, const Text& value) { value_boxes_.at(probe) = value; }

std::optional<Text> HeadlessHost::LoadPicture(const Text& path) {
  return modules::CheckPicture(path).error;
}

}  // namespace tsuzuri::headless
