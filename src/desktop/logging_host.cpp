// SPDX-License-Identifier: MIT
#include "desktop/logging_host.h"

#include <QComboBox>
#include <cstdlib>
#include <iostream>
#include <string>

#include "desktop/choice_window.h"
#include "desktop/qt_host.h"
#include "desktop/qt_text.h"

namespace tsuzuri::desktop {

// Puts a transcript between the player and the Qt windows: calls go through to QtHost or its two
// devices, and those the transcript covers are entered in the event log as well. The entry is
// written before the call goes on, so it stands ahead of anything logged as a result of the call.
// A device's file name is only remembered when it is set, and is then logged with each later
// command word.
void LoggingDevice::SetFileName(const Text& path) {
  file_ = path;
  device_.SetFileName(path);
}

void LoggingDevice::SendCommand(const Text& word) {
  log_.Device(name_, word, file_);
  device_.SendCommand(word);
}

// Both device wrappers are built over the host's own devices, so host and log must outlive this
// object.
LoggingHost::LoggingHost(QtHost& host, script::EventLog& log)
    : host_(host),
      log_(log),
      midi_(log, script::kSequencer, host.MidiPlay()),
      wave_(log, script::kWaveAudio, host.WavePlay()) {}

void LoggingHost::ShowPage(const Text& caption) { host_.ShowPage(caption); }

void LoggingHost::Refresh(const Text& caption, const Text& pending) {
  log_.Refresh(caption, pending);
  host_.Refresh(caption, pending);
}

// Nothing from here to HideBackdrop is logged; only the windows are told.
void LoggingHost::SetPendingVisible(bool visible) { host_.SetPendingVisible(visible); }
void LoggingHost::SetNextPageVisible(bool visible) { host_.SetNextPageVisible(visible); }
platform::Place LoggingHost::MainPlace() { return host_.MainPlace(); }
void LoggingHost::PlaceMain(platform::Place place) { host_.PlaceMain(place); }
void LoggingHost::ShowMain() { host_.ShowMain(); }
void LoggingHost::PageCleared() { host_.PageCleared(); }
platform::Size LoggingHost::ScreenSize() { return host_.ScreenSize(); }
void LoggingHost::SetBackdropEnabled(bool enabled) { host_.SetBackdropEnabled(enabled); }
void LoggingHost::HideBackdrop() { host_.HideBackdrop(); }

void LoggingHost::ShowMessageBox(const Text& text) {
  log_.Box(text);
  host_.ShowMessageBox(text);
}

void LoggingHost::EndProgram(platform::ExitWhy why, int code) {
  // Logged first, as the host does not come back from EndProgram. WriteError is asked afterwards,
  // so that it can cover this last entry too.
  log_.Exit(code, why);
  // A transcript cut short must not pass for a whole one.
  if (std::string error = log_.WriteError(); !error.empty()) {
    std::cerr << "tsuzuri: cannot write " << log_.Name() << ": " << error << '\n';
    // The exit entry keeps the code it was given: an ending with 0 is logged as 0, while the host
    // is handed 1.
    code = 1;
  }
  host_.EndProgram(why, code);
  std::abort();  // not reached: the host ends the program or throws
}

void LoggingHost::LoadChoice() { host_.LoadChoice(); }
void LoggingHost::AddChoiceItem(const Text& item) { host_.AddChoiceItem(item); }
void LoggingHost::ShowChoiceModal() { host_.ShowChoiceModal(); }
int LoggingHost::ChoiceSelectedIndex() { return host_.ChoiceSelectedIndex(); }

// The items as SelectF holds them, in its order.
void LoggingHost::OpenChoiceList() {
  // Stays empty when there is no choice window, and an empty list is then logged.
  std::vector<Text> items;
  if (ChoiceWindow* window = host_.SelectForm()) {
    QComboBox& select_f = window->SelectF();
    for (int i = 0; i < select_f.count(); ++i) items.push_back(FromQString(select_f.itemText(i)));
  }
  log_.Choices(items);
  host_.OpenChoiceList();
}

void LoggingHost::FocusDecide() { host_.FocusDecide(); }
void LoggingHost::PlaceChoice(platform::Place place) { host_.PlaceChoice(place); }
void LoggingHost::CloseChoice() { host_.CloseChoice(); }

void LoggingHost::ShowWatch() {
  log_.Watch();
  host_.ShowWatch();
}

Text LoggingHost::NameBox(int probe) { return host_.NameBox(probe); }
void LoggingHost::SetValueBox(int probe, const Text& value) { host_.SetValueBox(probe, value); }

std::optional<Text> LoggingHost::LoadPicture(const Text& path) {
  log_.Picture(path);
  return host_.LoadPicture(path);
}

void LoggingHost::Poll() { host_.Poll(); }

}  // namespace tsuzuri::desktop
