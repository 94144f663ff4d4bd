// SPDX-License-Identifier: MIT
#include "desktop/reader_keys.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

bool ReaderCommands::NextPage() {
  MainWindow* main = host_.Form1();
  if (!main || !main->NextPage().isVisible() || !main->NextPage().isEnabled()) return false;
  main->NextPage().click();
  return true;
}

bool ReaderCommands::Quit() {
  host_.Quit();
  return true;
}

bool ReaderCommands::PickEntry(int entry) {
  ChoiceWindow* choice = host_.SelectForm();
  if (!choice || !host_.Player()) return false;
  const std::vector<Text>& entries = host_.Player()->NoList();
  const Text wanted = FromUtf8(std::to_string(entry));
  for (size_t row = 0; row < entries.size(); ++row) {
    if (entries[row] != wanted) continue;
    choice->Pick(static_cast<int>(row));
    return true;
  }
  return false;  // not listed: the digit is typed into the box as usual
}

// Queued, so that the list first finishes its own handling of the key or
// click; a window decided meanwhile (by a click on 決定) is left alone.
bool ReaderCommands::DecideChoice() {
  ChoiceWindow* choice = host_.SelectForm();
  if (!choice) return false;
  QtHost* host = &host_;
  QTimer::singleShot(0, choice, [host, choice] {
    if (host->SelectForm() == choice) choice->Command1().click();
  });
  return true;
}

bool ReaderCommands::Zoom(int steps) {
  host_.SetZoom(steps == 0 ? kMinZoom : desktop::Zoom() + steps * kZoomStep);
  return true;
}

bool ReaderCommands::GoBack() {
  host_.GoBack();
  return true;
}

bool ReaderCommands::FullScreen() {
  host_.ToggleFullScreen();
  return true;
}

std::vector<Binding> ReaderKeys(ReaderCommands& c) {
  using enum InputWhere;
  using enum InputKind;
  auto next = [&c] { return c.NextPage(); };
  auto decide = [&c] { return c.DecideChoice(); };
  // The open list picks the item under the key or click itself; the decision
  // follows it.
  auto pick_then_decide = [&c] {
    c.DecideChoice();
    return false;
  };
  std::vector<Binding> keys = {
      {kAnywhere, kKey, Qt::Key_Q, Qt::ControlModifier, [&c] { return c.Quit(); }, true},
      {kMain, kKey, Qt::Key_Space, Qt::NoModifier, next},
      {kMain, kKey, Qt::Key_Return, Qt::NoModifier, next},
      {kMain, kKey, Qt::Key_Enter, Qt::NoModifier, next},
      {kMain, kLeftClick, 0, Qt::NoModifier, next},
      {kMain, kWheelDown, 0, Qt::NoModifier, next},
      {kList, kKey, Qt::Key_Return, Qt::NoModifier, pick_then_decide},
      {kList, kKey, Qt::Key_Enter, Qt::NoModifier, pick_then_decide},
      {kChoice, kKey, Qt::Key_Return, Qt::NoModifier, decide},
      {kChoice, kKey, Qt::Key_Enter, Qt::NoModifier, decide},
      {kChoice, kDoubleClick, 0, Qt::NoModifier, decide},
      {kList, kDoubleClick, 0, Qt::NoModifier, pick_then_decide},
      {kAnywhere, kKey, Qt::Key_F11, Qt::NoModifier, [&c] { return c.FullScreen(); }},
      {kMain, kKey, Qt::Key_Backspace, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kChoice, kKey, Qt::Key_Backspace, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kList, kKey, Qt::Key_Backspace, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kMain, kBackButton, 0, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kChoice, kBackButton, 0, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kList, kBackButton, 0, Qt::NoModifier, [&c] { return c.GoBack(); }},
      {kAnywhere, kKey, Qt::Key_Return, Qt::AltModifier, [&c] { return c.FullScreen(); }},
      {kAnywhere, kKey, Qt::Key_Enter, Qt::AltModifier, [&c] { return c.FullScreen(); }},
  };
  // Ctrl with +, = or the keypad's +, with or without Shift as layouts need.
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  for (Qt::KeyboardModifiers mods : {ctrl, ctrl_shift}) {
    for (int key : {int(Qt::Key_Plus), int(Qt::Key_Equal)}) {
      keys.push_back({kAnywhere, kKey, key, mods, [&c] { return c.Zoom(1); }});
    }
    keys.push_back({kAnywhere, kKey, Qt::Key_Minus, mods, [&c] { return c.Zoom(-1); }});
  }
  keys.push_back({kAnywhere, kKey, Qt::Key_0, ctrl, [&c] { return c.Zoom(0); }});
  for (int digit = 1; digit <= 9; ++digit) {
    auto pick = [&c, digit] { return c.PickEntry(digit); };
    keys.push_back({kChoice, kKey, Qt::Key_0 + digit, Qt::NoModifier, pick});
    keys.push_back({kList, kKey, Qt::Key_0 + digit, Qt::NoModifier, pick});
  }
  return keys;
}

}  // namespace tsuzuri::desktop
