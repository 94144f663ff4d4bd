// SPDX-License-Identifier: MIT
#include "web/web_host.h"

#include <charconv>
#include <iostream>
#include <utility>

#include "core/store/lookup.h"
#include "picture/picture_file.h"
#include "web/page_bridge.h"

namespace tsuzuri::web {

using script::Action;
using script::ActionError;
using script::ActionKind;

namespace {

constexpr char kProgram[] = "tsuzuri web";

// The page's own action lines, which no action file holds.
constexpr std::string_view kPick = "pick ";
constexpr std::string_view kTimer = "timer";
constexpr std::string_view kReader = "reader ";

// The steady clock does not jump when the system time is set, so the waits measured with it hold.
double SecondsSince(std::chrono::steady_clock::time_point then) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - then).count();
}

}  // namespace

// The TranscriptHost constructor calls MidiPlay() and WavePlay() on this host before the body
// below runs, so the devices they give must already be built by then.
WebHost::WebHost(script::EventLog& log)
    : log_(log),
      midi_(script::kSequencer, audio::Channel::kMusic),
      wave_(script::kWaveAudio, audio::Channel::kSound),
      transcript_(*this, log) {
  // The reader closed the main window from the box before: the close comes
  // here, or at the next input, unless that box was an error's, which ends first.
  transcript_.BeforeEachBox([this] {
    // The flag is cleared before the unload, so a box raised during OnMainUnload does not start
    // the unload again.
    if (std::exchange(quit_after_box_, false)) player_->OnMainUnload();
  });
}

void WebHost::Run(shell::Player& player) {
  // Set before any call into the player, because the host's own callbacks reach back through
  // player_.
  player_ = &player;
  scripted_ = PageScripted();
  // The whole action file is read before the player loads, so dispatcher_ is in place for host
  // calls made during OnMainLoad.
  if (scripted_) StartScript();
  player.OnMainLoad();
  PageShowBackdrop();
  player.OnBackActivate();
  if (main_shown_) player.OnMainActivate();
  // The loop has no way out of its own: the run ends in PageEnd, which never returns.
  for (;;) {
    // dispatcher_ exists only in a scripted run and then takes its steps from the file; otherwise
    // each turn handles one stop or one input from the page.
    if (dispatcher_) {
      dispatcher_->Step(script::Where::kMain);
    } else if (!ReaderStopped(false)) {
      ApplyOnMain(NextInput());
    }
  }
}

// The player waits for the reader: the reader's comforts keep the state, and
// a skip turns the page itself (the page drawn first). True when it did.
bool WebHost::ReaderStopped(bool at_choice) {
  if (!reader_) return false;
  // On the main window the player counts as waiting only when the next page is on offer and no
  // choice is open.
  if (!at_choice && (!player_->NextPageVisible() || player_->ChoiceOpen())) return false;
  if (!reader_->Stopped(at_choice)) return false;
  // The yield lets the page draw and take input between skipped pages. A close asked for in that
  // gap wins over the turn.
  if (PageYieldAskClose()) {
    player_->OnMainUnload();
  } else {
    TurnPage();
  }
  return true;
}

void WebHost::TurnPage() {
  // The reader is told before the click, while the page being left is still the current one, and
  // only if there is a next page to turn to.
  if (reader_ && player_->NextPageVisible()) reader_->Turned();
  player_->OnPageButtonClick();
}

void WebHost::PageCleared() {
  if (reader_) reader_->Cleared();
}

void WebHost::StartScript() {
  // The lines are gathered first because each PageNextAction may suspend, while the dispatcher
  // reads from an ordinary stream.
  std::string text;
  while (std::optional<std::string> line = PageNextAction()) text += *line + '\n';
  script_text_.str(std::move(text));
  script_stream_.emplace(script_text_);
  // The dispatcher gets transcript_ as its host, not this object, so an end that it makes is
  // logged before it reaches EndProgram here.
  dispatcher_.emplace(*script_stream_, static_cast<script::ReaderHands&>(*this),
                      static_cast<platform::Host&>(transcript_), kProgram);
  dispatcher_->SetRunawaySeconds(runaway_seconds_);
  dispatcher_->SetEnd([](int status) { PageEnd(status); });
}

WebHost::Input WebHost::NextInput() {
  last_stop_ = std::chrono::steady_clock::now();
  // A close made at a box is handed on as an ordinary close action, before the page is asked for
  // anything new.
  if (std::exchange(quit_after_box_, false)) {
    Input input;
    input.action.kind = ActionKind::kClose;
    return input;
  }
  for (;;) {
    std::optional<std::string> line = PageNextAction();
    // EndProgram does not return, so line holds a value from here on. Going through transcript_
    // puts the exit in the log.
    if (!line) transcript_.EndProgram(platform::ExitWhy::kEof, 0);
    Input input;
    std::string_view text = *line;
    // The timer line becomes a tick marked as the page's own, which ApplyWatchAction then leaves
    // out of the log.
    if (!scripted_ && text == kTimer) {
      input.timer = true;
      input.action.kind = ActionKind::kTick;
      return input;
    }
    if (reader_ && text.starts_with(kReader)) {
      // A true answer outside a choice turns the page as a "next" action would; otherwise the
      // command is complete and the input does nothing more. choice_open_ is read again after
      // Command, so the state that the command leaves is the one that counts.
      if (reader_->Command(text.substr(kReader.size()), choice_open_) && !choice_open_) {
        input.action.kind = ActionKind::kNext;
      } else {
        input.none = true;
      }
      return input;
    }
    if (!scripted_ && text.starts_with(kPick)) {
      // "pick 2" selects position 2, counted from 0, unlike "choose", which names an entry number.
      // Without digits from_chars leaves index at -1, which is no selection.
      int index = -1;
      std::from_chars(text.data() + kPick.size(), text.data() + text.size(), index);
      input.pick = index;
      input.action.kind = ActionKind::kChoose;
      return input;
    }
    try {
      // Only lines that get this far are counted, so the page's own timer, reader and pick lines
      // do not shift the number an error names. A line that holds no action is skipped.
      std::optional<Action> action = script::ParseAction(text, ++action_line_);
      if (!action) continue;
      input.action = *action;
      return input;
    } catch (const ActionError& error) {
      // Does not return, so a bad line ends the run rather than leading to another try.
      UsageError(error);
    }
  }
}

void WebHost::ApplyOnMain(const Input& input) {
  if (input.none || ApplyWatchAction(input)) return;
  switch (input.action.kind) {
    case ActionKind::kNext:
      TurnPage();
      return;
    case ActionKind::kClose:
      player_->OnMainUnload();
      return;
    default:
      // The page offers nothing else here; only an action file can ask it.
      UsageError(ActionError(input.action.line, "the choice window is not open"));
  }
}

void WebHost::ApplyInChoice(const Input& input) {
  if (input.none || ApplyWatchAction(input)) return;
  switch (input.action.kind) {
    case ActionKind::kChoose:
      // A pick already is a position in the list and goes straight to Decide; an entry number has
      // to be looked up first.
      if (input.pick) {
        Decide(*input.pick);
      } else {
        Choose(input.action);
      }
      return;
    case ActionKind::kDecide:
      // -1 stands for no selected item, the same value LoadChoice and CloseChoice set.
      Decide(-1);
      return;
    case ActionKind::kClose:
      // The reader may close the main window while a choice waits; an action
      // file may not, as with every other scripted player.
      if (!scripted_) {
        player_->OnMainUnload();
        return;
      }
      [[fallthrough]];
    default:
      UsageError(ActionError(input.action.line, "the choice window is open: choose or decide"));
  }
}

bool WebHost::ApplyWatchAction(const Input& input) {
  if (input.action.kind == ActionKind::kTick) {
    Tick(!input.timer);
    return true;
  }
  if (input.action.kind != ActionKind::kType) return false;
  // UsageError ends the run, so the name box is written only once the watch window has been shown.
  if (!watch_shown_) UsageError(ActionError(input.action.line, "the watch window was never shown"));
  name_boxes_[input.action.number] = input.action.text;
  return true;
}

// Finds the position of an entry by its number written as text: with entries "5" and "12",
// choosing 12 decides position 1. If a number stands twice, the first one is taken.
void WebHost::Choose(const Action& action) {
  const std::vector<Text>& entries = player_->NoList();
  Text wanted = DecimalText(action.number);
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == wanted) return Decide(static_cast<int>(i));
  }
  UsageError(ActionError(action.line,
                         "entry " + std::to_string(action.number) + " is not in the choice list"));
}

void WebHost::Decide(int selected) {
  // Stored before the player handles the decision, so that the index it works with is the new one.
  selected_ = selected;
  player_->OnChoiceDecide();
}

// Ticks from an action file write the probes; the page's own timer does not,
// as the desktop player logs none of its own ticks.
void WebHost::Tick(bool logged) {
  if (!watch_shown_) return;
  // The tick comes before the log, because SetValueBox fills value_boxes_ with the values that
  // Probes writes.
  player_->OnWatchTick();
  if (logged) log_.Probes(value_boxes_);
}

void WebHost::Reactivate() {
  // Called after a box or the choice window closes, when the main window becomes active again; one
  // that was never shown gets no such event.
  if (main_shown_) player_->OnMainActivate();
}

// Goes to PageEnd directly and not through transcript_, so the transcript gets no exit line for a
// wrong action.
void WebHost::UsageError(const ActionError& error) {
  std::cerr << kProgram << ": actions " << error.what() << std::endl;
  PageEnd(kUsageStatus);
}

void WebHost::Poll() {
  if (dispatcher_) {
    dispatcher_->PollRun();
    return;
  }
  double running = SecondsSince(last_stop_);
  // Each yield costs a trip through the browser's event loop, so none happens early in a run, and
  // later ones come at least 0.1 seconds apart.
  if (running < kYieldAfterSeconds || SecondsSince(last_yield_) < 0.1) return;
  last_yield_ = std::chrono::steady_clock::now();
  // A long run may come here before the main window was shown; showing it now gives the reader
  // something to see and close.
  if (!main_shown_) ShowMain();
  if (PageYieldAskClose()) player_->OnMainUnload();
}

void WebHost::ShowPage(const Text& caption) {
  if (reader_) reader_->Shown(caption);
  PageShowPage(ToUtf8(caption));
}

void WebHost::Refresh(const Text& caption, const Text& pending) {
  // A refresh counts as a stop, so the running time that Poll measures, and the dispatcher's own,
  // start afresh.
  last_stop_ = std::chrono::steady_clock::now();
  if (dispatcher_) dispatcher_->Stopped();
  if (reader_) reader_->Shown(caption);
  PageRefresh(ToUtf8(caption), ToUtf8(pending));
}

void WebHost::SetPendingVisible(bool visible) { PageSetPendingVisible(visible); }
void WebHost::SetNextPageVisible(bool visible) { PageSetNextPageVisible(visible); }

void WebHost::PlaceMain(platform::Place place) {
  main_place_ = place;
  PagePlaceMain(place.left, place.top);
}

void WebHost::ShowMain() {
  main_shown_ = true;
  PageShowMain();
}

platform::Size WebHost::ScreenSize() {
  platform::Size size;
  PageScreenSize(size.width, size.height);
  return size;
}

void WebHost::SetBackdropEnabled(bool enabled) { PageSetBackdropEnabled(enabled); }
void WebHost::HideBackdrop() { PageHideBackdrop(); }

void WebHost::ShowMessageBox(const Text& text) {
  if (reader_) reader_->Interrupted();
  if (PageShowBox(ToUtf8(text))) quit_after_box_ = true;
  Reactivate();
}

// The reason is not needed here: TranscriptHost has logged it before passing the call on.
void WebHost::EndProgram(platform::ExitWhy, int code) { PageEnd(code); }

void WebHost::LoadChoice() {
  items_.clear();
  selected_ = -1;
}

void WebHost::ShowChoiceModal() {
  std::vector<std::string> items;
  // The items' texts and their entry numbers go over as two lists, and the page pairs them by
  // position.
  for (const Text& item : items_) items.push_back(ToUtf8(item));
  std::vector<std::string> entries;
  for (const Text& entry : player_->NoList()) entries.push_back(ToUtf8(entry));
  PageShowChoice(items, entries);
  // Set before the activation, so that a CloseChoice made during it stays in force and the loop
  // below is never entered.
  choice_open_ = true;
  player_->OnChoiceActivate();
  // This inner loop makes the window modal: the player's call returns only after CloseChoice has
  // cleared choice_open_, by a decision or otherwise.
  while (choice_open_) {
    if (dispatcher_) {
      dispatcher_->Step(script::Where::kChoice);
    } else {
      ReaderStopped(true);
      if (!choice_open_) break;  // a save loaded as the choice showed
      ApplyInChoice(NextInput());
    }
  }
  Reactivate();
}

void WebHost::OpenChoiceList() { PageOpenChoiceList(); }

void WebHost::FocusDecide() { PageFocusDecide(); }

void WebHost::PlaceChoice(platform::Place place) { PagePlaceChoice(place.left, place.top); }

void WebHost::CloseChoice() {
  // This is what lets the loop in ShowChoiceModal end.
  choice_open_ = false;
  items_.clear();
  selected_ = -1;
  PageCloseChoice();
}

void WebHost::ShowWatch() {
  watch_shown_ = true;
  PageShowWatch();
}

void WebHost::SetValueBox(int probe, const Text& value) {
  // Kept for Tick to log. at() throws on a probe outside the boxes, before the page hears of it.
  value_boxes_.at(probe) = value;
  PageSetValueBox(probe, ToUtf8(value));
}

std::optional<Text> WebHost::LoadPicture(const Text& path) {
  // No path means no picture: the page is cleared, and the empty result says that nothing went
  // wrong. A text in the result is the reason for a refusal.
  if (path.empty()) {
    PageClearPicture();
    return std::nullopt;
  }
  // Waits until the file has come, since ReadPictureFile on the next line reads it from the file
  // system.
  PageStoryFile(store::ResolveStoryPath(ToUtf8(path)));
  picture::PictureFile file = picture::ReadPictureFile(path);
  // Refused by the reading itself, so the bytes never reach the browser.
  if (file.error) return file.error;
  int width = 0;
  int height = 0;
  if (!PageShowPicture(file.bytes, width, height)) {
    // Asked before the signature, so a file marked as a metafile gets its own reason and not the
    // general ones.
    if (file.named_metafile) return picture::MetafileReason();
    // The browser reads every kind a signature names: such a file is damaged.
    return picture::SignedFormat(file.bytes).empty() ? picture::UnreadableFormatReason()
                                                     : picture::DamagedDataReason();
  }
  // The size is known only once the browser has decoded the picture, so one over the limit is
  // already on the page and has to be cleared again.
  if (picture::TooLargeToDecode(width, height, picture::kAllocationLimitMb)) {
    PageClearPicture();
    return picture::TooLargeReason(width, height);
  }
  return std::nullopt;
}

}  // namespace tsuzuri::web
