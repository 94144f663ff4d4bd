#include "cli/headless/headless_host.h"

#include <cstdlib>
#include <iostream>

#include "picture/picture_loader.h"

namespace tsuzuri::headless {

namespace {

// An 800 x 600 pixel screen.

}  // namespace

HeadlessHost::HeadlessHost(EventLog& log, ActionStream& actions, std::string program)
    : log_(log),
      actions_(actions),
      program_(std::move(program)),
      midi_(log, kSequencer),
      wave_(log, kWaveAudio) {}

void HeadlessHost::Run(shell::Player& player) {
  player_ = &player;
  player.OnMainLoad();
  player.OnBackActivate();
  if (main_shown_) player.OnMainActivate();
  for (;;) ApplyOnMain(NextAction());
}

Action HeadlessHost::NextAction() {
  last_stop_ = std::chrono::steady_clock::now();
  std::optional<Action> action;
  try {
    action = actions_.Next();
  } catch (const ActionError& error) {
    UsageError(error);
  }
  if (!action) EndProgram(platform::ExitWhy::kEof, 0);
  return *action;
}

void HeadlessHost::ApplyOnMain(const Action& action) {
  if (ApplyWatchAction(action)) return;
  switch (action.kind) {
    case ActionKind::kNext:
      player_->OnPageButtonClick();
      return;
    case ActionKind::kClose:
      player_->OnMainUnload();
      return;
    default:
      UsageError(ActionError(action.line, "the choice window is not open"));
  }
}

void HeadlessHost::ApplyInChoice(const Action& action) {
  if (ApplyWatchAction(action)) return;
  switch (action.kind) {
    case ActionKind::kChoose:
      Choose(action);
      return;
    case ActionKind::kDecide:
      selected_ = -1;
      player_->OnChoiceDecide();
      return;
    default:
      UsageError(ActionError(action.line, "the choice window is open: choose or decide"));
  }
}

bool HeadlessHost::ApplyWatchAction(const Action& action) {
  if (action.kind == ActionKind::kTick) {
    Tick();
    return true;
  }
  if (action.kind != ActionKind::kType) return false;
  if (!watch_shown_) UsageError(ActionError(action.line, "the watch window was never shown"));
  name_boxes_[action.number] = action.text;
  return true;
}

void HeadlessHost::Choose(const Action& action) {
  const std::vector<Text>& entries = player_->NoList();
  Text wanted = DecimalText(action.number);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != wanted) continue;
    selected_ = static_cast<int>(i);
    player_->OnChoiceDecide();
    return;
  }
  UsageError(ActionError(action.line,
                         "entry " + std::to_string(action.number) + " is not in the choice list"));
}

void HeadlessHost::Tick() {
  if (!watch_shown_) return;
  player_->OnWatchTick();
  log_.Probes(value_boxes_);
}

void HeadlessHost::Reactivate() {
  if (main_shown_) player_->OnMainActivate();
}

void HeadlessHost::UsageError(const ActionError& error) {
  std::cout.flush();
  std::cerr << program_ << ": actions " << error.what() << '\n';
  std::exit(kUsageStatus);
}

void HeadlessHost::Poll() {
  if (runaway_seconds_ <= 0) return;
  std::chrono::duration<double> running = std::chrono::steady_clock::now() - last_stop_;
  if (running.count() < runaway_seconds_) return;
  Action action = NextAction();
  if (action.kind != ActionKind::kClose) {
    UsageError(
        ActionError(action.line, "the run never stops: only close applies while it goes on"));
  }
  player_->OnMainUnload();
}

void HeadlessHost::Refresh(const Text& caption, const Text& pending) {
  last_stop_ = std::chrono::steady_clock::now();
  log_.Refresh(caption, pending);
}

platform::Size HeadlessHost::ScreenSize() { return platform::kStandInScreen; }

void HeadlessHost::ShowMessageBox(const Text& text) {
  log_.Box(text);
  Reactivate();
}

void HeadlessHost::EndProgram(platform::ExitWhy why, int code) {
  log_.Exit(code, why);
  std::cout.flush();
  std::exit(code);
}

void HeadlessHost::LoadChoice() {
  items_.clear();
  selected_ = -1;
}

void HeadlessHost::ShowChoiceModal() {
  choice_open_ = true;
  player_->OnChoiceActivate();
  while (choice_open_) ApplyInChoice(NextAction());
  Reactivate();
}

void HeadlessHost::OpenChoiceList() { log_.Choices(items_); }

void HeadlessHost::CloseChoice() {
  choice_open_ = false;
  items_.clear();
  selected_ = -1;
}

void HeadlessHost::ShowWatch() {
  watch_shown_ = true;
  log_.Watch();
}

Text HeadlessHost::NameBox(int probe) { return name_boxes_.at(probe); }

void HeadlessHost::SetValueBox(int probe, const Text& value) { value_boxes_.at(probe) = value; }

std::optional<Text> HeadlessHost::LoadPicture(const Text& path) {
  log_.Picture(path);
  return picture::LoadPicture(path).error;
}

}  // namespace tsuzuri::headless
