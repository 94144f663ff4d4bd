#include "script/action_dispatcher.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tsuzuri::script {

ActionDispatcher::ActionDispatcher(ActionStream& actions, ReaderHands& hands,
                                   platform::Host& ender, std::string program)
    : actions_(actions), hands_(hands), ender_(ender), program_(std::move(program)) {}

Action ActionDispatcher::Next() {
  Stopped();
  std::optional<Action> action;
  try {
    action = actions_.Next();
  } catch (const ActionError& error) {
    UsageError(error);
  }
  if (!action) ender_.EndProgram(platform::ExitWhy::kEof, 0);
  return *action;
}

void ActionDispatcher::Apply(Where where, const Action& action) {
  if (ApplyWatchAction(action)) return;
  if (where == Where::kMain) {
    ApplyOnMain(action);
  } else {
    ApplyInChoice(action);
  }
}

void ActionDispatcher::ApplyOnMain(const Action& action) {
  switch (action.kind) {
    case ActionKind::kNext:
      hands_.ClickNextPage();
      return;
    case ActionKind::kClose:
      hands_.CloseMain();
      return;
    default:
      UsageError(ActionError(action.line, "the choice window is not open"));
  }
}

void ActionDispatcher::ApplyInChoice(const Action& action) {
  switch (action.kind) {
    case ActionKind::kChoose:
      Choose(action);
      return;
    case ActionKind::kDecide:
      hands_.DecideNothing();
      return;
    default:
      UsageError(ActionError(action.line, "the choice window is open: choose or decide"));
  }
}

bool ActionDispatcher::ApplyWatchAction(const Action& action) {
  if (action.kind == ActionKind::kTick) {
    hands_.TickWatch();
    return true;
  }
  if (action.kind != ActionKind::kType) return false;
  if (!hands_.WatchShown()) {
    UsageError(ActionError(action.line, "the watch window was never shown"));
  }
  hands_.TypeName(action.number, action.text);
  return true;
}

void ActionDispatcher::Choose(const Action& action) {
  const std::vector<Text>& entries = hands_.ChoiceEntries();
  const Text wanted = DecimalText(action.number);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] != wanted) continue;
    hands_.ChooseItem(static_cast<int>(i));
    return;
  }
  UsageError(ActionError(action.line,
                         "entry " + std::to_string(action.number) + " is not in the choice list"));
}

bool ActionDispatcher::PollRun() {
  if (runaway_seconds_ <= 0) return false;
  std::chrono::duration<double> running = std::chrono::steady_clock::now() - last_stop_;
  if (running.count() < runaway_seconds_) return false;
  Action action = Next();
  if (action.kind != ActionKind::kClose) {
    UsageError(
        ActionError(action.line, "the run never stops: only close applies while it goes on"));
  }
  hands_.CloseMain();
  return true;
}

// _Exit: an action may come inside a modal wait, where no window may be torn
// down; the transcript so far is flushed first.
void ActionDispatcher::UsageError(const ActionError& error) const {
  std::cout.flush();
  std::cerr << program_ << ": actions " << error.what() << std::endl;
  std::fflush(nullptr);
  std::_Exit(kUsageStatus);
}

}  // namespace tsuzuri::script
