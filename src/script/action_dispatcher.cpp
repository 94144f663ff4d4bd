// SPDX-License-Identifier: MIT
#include "script/action_dispatcher.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/calc/scan.h"
#include "core/calc/vars.h"

namespace tsuzuri::script {

namespace {

// Plays an action file against a host's windows. Next pulls actions from the stream, checks
// expectations on the spot and hands back the first action that is something to do; Apply then
// routes it by where the reader stands and calls the matching ReaderHands method. A "next until"
// outlives its own line: StartRepeat records it in repeat_, repeat_line_ and repeated_pages_, and
// Next keeps answering with page clicks from that state, without reading the stream, until a
// choice window asks. Bad lines, misplaced actions and failed expectations end the process, so
// callers get no error to handle.
Text Trimmed(TextView text) {
  size_t start = text.find_first_not_of(u" \t\u3000");
  if (start == TextView::npos) return Text();
  size_t end = text.find_last_not_of(u" \t\u3000");
  return Text(text.substr(start, end - start + 1));
}

// An item of the list reads "(" N "):" caption.
TextView Caption(TextView item) {
  // The first "):" ends the number, so "(2):Go (now):" gives "Go (now):". The result is a view
  // into item and must not outlive it.
  size_t mark = item.find(u"):");
  return mark == TextView::npos ? item : item.substr(mark + 2);
}

}  // namespace

ActionDispatcher::ActionDispatcher(ActionStream& actions, ReaderHands& hands, platform::Host& ender,
                                   std::string program)
    : actions_(actions), hands_(hands), ender_(ender), program_(std::move(program)) {}

Action ActionDispatcher::Next(Where where) {
  Stopped();
  if (repeat_ != Repeat::kNone) {
    if (where == Where::kMain) {
      if (++repeated_pages_ > kMaxRepeatedPages)
        ExpectFailed(repeat_line_,
                     "no " + std::string(repeat_ == Repeat::kUntilEnd ? "end" : "choice") +
                         " after " + std::to_string(kMaxRepeatedPages) + " pages");
      return Action{ActionKind::kNext, repeat_line_, 0, {}};
    }
    if (repeat_ == Repeat::kUntilEnd)
      ExpectFailed(repeat_line_, "a choice window opened before the end");
    repeat_ = Repeat::kNone;
  }
  for (;;) {
    std::optional<Action> action;
    try {
      action = actions_.Next();
    } catch (const ActionError& error) {
      UsageError(error);
    }
    if (!action) ender_.EndProgram(platform::ExitWhy::kEof, fail_on_eof_ ? 1 : 0);
    if (!IsExpectation(action->kind)) return *action;
    Check(*action);
  }
}

void ActionDispatcher::Apply(Where where, const Action& action) {
  // Tried before the split by window, because tick and type are accepted at both.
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
    case ActionKind::kNextUntilChoice:
    case ActionKind::kNextUntilEnd:
      StartRepeat(action);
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
    case ActionKind::kChooseCaption:
      ChooseCaption(action);
      return;
    case ActionKind::kDecide:
      hands_.DecideNothing();
      return;
    case ActionKind::kNextUntilChoice:  // already there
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
  // Only the window needs checking here: ParseType has already limited the box number to 0 to 6.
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
    Pick(i);
    return;
  }
  UsageError(ActionError(action.line,
                         "entry " + std::to_string(action.number) + " is not in the choice list"));
}

void ActionDispatcher::ChooseCaption(const Action& action) {
  const std::vector<Text>& entries = hands_.ChoiceEntries();
  const std::vector<Text>& items = hands_.Story().ChoiceItems();
  const Text wanted = Trimmed(action.text);
  for (size_t i = 0; i < items.size() && i < entries.size(); ++i) {
    if (Trimmed(Caption(items[i])) != wanted) continue;
    Pick(i);
    return;
  }
  UsageError(ActionError(action.line, "no entry \"" + ToUtf8(wanted) + "\" in the choice list"));
}

void ActionDispatcher::Pick(size_t index) {
  if (on_choose_) {
    int entry = 0;
    for (char16_t c : hands_.ChoiceEntries().at(index)) entry = entry * 10 + (c - u'0');
    on_choose_(hands_.Story().Record(), entry);
  }
  hands_.ChooseItem(static_cast<int>(index));
}

// The first click now, the others as Next is asked for them at the main window.
void ActionDispatcher::StartRepeat(const Action& action) {
  // The repeat is recorded before the click, since the click may run the story into a choice
  // window that calls Next before ClickNextPage returns.
  repeat_ = action.kind == ActionKind::kNextUntilEnd ? Repeat::kUntilEnd : Repeat::kUntilChoice;
  repeat_line_ = action.line;
  repeated_pages_ = 1;
  hands_.ClickNextPage();
}

void ActionDispatcher::Check(const Action& action) const {
  const shell::Player& story = hands_.Story();
  switch (action.kind) {
    case ActionKind::kExpectVar: {
      int32_t value = story.Vars()[calc::VarIndex(action.text)];
      if (value != action.number)
        ExpectFailed(action.line, "expected " + ToUtf8(action.text) + "=" +
                                      std::to_string(action.number) + ", but " +
                                      ToUtf8(action.text) + " is " + std::to_string(value));
      return;
    }
    case ActionKind::kExpectPage:
      if (story.Page().find(action.text) == Text::npos)
        ExpectFailed(action.line, "expected the page to show \"" + VisibleBreaks(action.text) +
                                      "\", but it shows \"" + VisibleBreaks(story.Page()) + "\"");
      return;
    case ActionKind::kExpectRecord: {
      int wanted = action.text.empty() ? action.number : NamedRecord(action);
      std::string shown = action.text.empty()
                              ? std::to_string(wanted)
                              : ToUtf8(action.text) + " (" + std::to_string(wanted) + ")";
      if (story.Record() != wanted)
        ExpectFailed(action.line, "expected record " + shown + ", but record " +
                                      std::to_string(story.Record()) + " is running");
      return;
    }
    default:
      return;
  }
}

int ActionDispatcher::NamedRecord(const Action& action) const {
  if (!record_names_) record_names_ = load_names_ ? load_names_() : std::map<std::string, int>();
  auto it = record_names_->find(ToUtf8(action.text));
  if (it == record_names_->end()) {
    UsageError(ActionError(action.line, "no record is named " + ToUtf8(action.text) +
                                            " in the story source (a line @" + ToUtf8(action.text) +
                                            " before the record)"));
  }
  return it->second;
}

bool ActionDispatcher::PollRun() {
  // Zero or less turns the runaway check off, and the run then goes on without taking actions.
  if (runaway_seconds_ <= 0) return false;
  std::chrono::duration<double> running = std::chrono::steady_clock::now() - last_stop_;
  if (running.count() < runaway_seconds_) return false;
  // During a "next until" this returns another click instead of reading the file, so a run that
  // hangs in the middle of one ends as a usage error on that line.
  Action action = Next(Where::kMain);
  if (action.kind != ActionKind::kClose) {
    UsageError(
        ActionError(action.line, "the run never stops: only close applies while it goes on"));
  }
  hands_.CloseMain();
  return true;
}

void ActionDispatcher::ExpectFailed(int line, const std::string& what) const {
  std::cout.flush();
  std::cerr << program_ << ": actions line " << line << ": " << what << std::endl;
  End(kExpectFailedStatus);
}

void ActionDispatcher::OutputFull(uint64_t max_bytes) const {
  std::cout.flush();
  std::cerr << program_ << ": the events reached the output limit of " << max_bytes
            << " bytes, and the run was stopped (--max-output BYTES raises it; 0: no limit)"
            << std::endl;
  End(kOutputFullStatus);
}

void ActionDispatcher::UsageError(const ActionError& error) const {
  std::cout.flush();
  std::cerr << program_ << ": actions " << error.what() << std::endl;
  End(kUsageStatus);
}

// _Exit: an action may come inside a modal wait, where no window may be torn
// down; the transcript so far is flushed first.
void ActionDispatcher::End(int status) const {
  std::fflush(nullptr);
  if (end_) end_(status);
  std::_Exit(status);
}

}  // namespace tsuzuri::script
