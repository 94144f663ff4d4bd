// SPDX-License-Identifier: MIT
#include "desktop/reader_keys.h"

#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QTimer>
#include <optional>
#include <string>
#include <string_view>

#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/zoom.h"

namespace tsuzuri::desktop {

// Builds the table of bindings and runs the commands in it. ReaderKeys joins one group of bindings
// per purpose. The groups drawn from the key map go through BindingsOf, which turns each name into
// a pointer or key binding, while the choice and digit keys are written out here. A command's
// result steers the event: true takes it, false hands it on to the widget. The lambdas hold the
// ReaderCommands by reference, so that object must outlive the bindings.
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

// The number is compared as text with the listed entries, since it need not equal the row: with
// the entries "2" and "5", digit 5 picks row 1 and digit 1 picks nothing.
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
  // The window is also the timer's context object, so Qt drops the call if it is deleted first.
  // The comparison inside covers a window that still exists but is no longer the host's current
  // one.
  QTimer::singleShot(0, choice, [host, choice] {
    if (host->SelectForm() == choice) choice->Command1().click();
  });
  return true;
}

bool ReaderCommands::Zoom(int steps) {
  // Zero means reset, not "no change". The desktop:: prefix is needed because this method hides
  // the free function Zoom.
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

QString KeyName(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad flag goes first, so that Shift with a keypad key still counts as Shift alone below.
  // Shift beside another modifier is kept.
  modifiers &= ~Qt::KeypadModifier;
  if (modifiers == Qt::ShiftModifier) modifiers = Qt::NoModifier;
  return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)))
      .toString(QKeySequence::PortableText);
}

namespace {

// No value means that the name is left to QKeySequence. Right click and double-click have no name
// here, so the key map cannot bind them.
std::optional<InputKind> PointerKind(std::string_view name) {
  if (name == "Click") return InputKind::kLeftClick;
  if (name == "WheelDown") return InputKind::kWheelDown;
  if (name == "WheelUp") return InputKind::kWheelUp;
  if (name == "BackButton") return InputKind::kBackButton;
  return std::nullopt;
}

}  // namespace

std::vector<Binding> BindingsOf(reader::Action action, InputWhere where,
                                std::function<bool()> command, bool in_runs) {
  std::vector<Binding> bindings;
  for (std::string_view name : reader::KeyActionOf(action).keys) {
    if (auto kind = PointerKind(name)) {
      bindings.push_back({where, *kind, 0, Qt::NoModifier, command, in_runs});
      continue;
    }
    const QKeySequence sequence = QKeySequence::fromString(
        QString::fromUtf8(name.data(), qsizetype(name.size())), QKeySequence::PortableText);
    if (sequence.isEmpty()) continue;  // not a key press: "Ctrl (hold)"
    // A name with several strokes is bound by its first one only.
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    bindings.push_back({where, InputKind::kKey, key, mods, command, in_runs});
    const bool letter_or_digit =
        (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
    // Where + needs Shift, pressing Ctrl and + arrives as Ctrl+Shift, so "Ctrl++" gets two
    // bindings. "Ctrl+Q" gets one.
    if (mods == Qt::ControlModifier && !letter_or_digit)
      bindings.push_back({where, InputKind::kKey, key, mods | Qt::ShiftModifier, command, in_runs});
  }
  return bindings;
}

namespace {

void Append(std::vector<Binding>& keys, const std::vector<Binding>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}

// The open list picks the item under the key or click itself; the decision
// follows it.
std::vector<Binding> ChoiceKeys(ReaderCommands& c) {
  using enum InputWhere;
  using enum InputKind;
  auto decide = [&c] { return c.DecideChoice(); };
  // Returning false lets the event reach the list, which then picks its item; the click queued by
  // DecideChoice comes after that. Returning true would decide on the item picked before.
  auto pick_then_decide = [&c] {
    c.DecideChoice();
    return false;
  };
  // Qt tells the main Enter key (Key_Return) from the keypad's (Key_Enter), so each place lists
  // both.
  return {
      {kList, kKey, Qt::Key_Return, Qt::NoModifier, pick_then_decide},
      {kList, kKey, Qt::Key_Enter, Qt::NoModifier, pick_then_decide},
      {kChoice, kKey, Qt::Key_Return, Qt::NoModifier, decide},
      {kChoice, kKey, Qt::Key_Enter, Qt::NoModifier, decide},
      {kChoice, kDoubleClick, 0, Qt::NoModifier, decide},
      {kList, kDoubleClick, 0, Qt::NoModifier, pick_then_decide},
  };
}

// Going back works from the page and from a waiting choice alike.
std::vector<Binding> GoBackKeys(ReaderCommands& c) {
  using enum InputWhere;
  std::vector<Binding> keys;
  // The places are named one by one because kAnywhere would take the input in message boxes too.
  for (InputWhere where : {kMain, kChoice, kList}) {
    Append(keys, BindingsOf(reader::Action::kGoBack, where, [&c] { return c.GoBack(); }));
  }
  return keys;
}

std::vector<Binding> ViewKeys(ReaderCommands& c) {
  using reader::Action;
  std::vector<Binding> keys;
  auto add = [&keys](Action action, std::function<bool()> command) {
    Append(keys, BindingsOf(action, InputWhere::kAnywhere, std::move(command)));
  };
  add(Action::kFullScreen, [&c] { return c.FullScreen(); });
  add(Action::kZoomIn, [&c] { return c.Zoom(1); });
  add(Action::kZoomOut, [&c] { return c.Zoom(-1); });
  add(Action::kZoomReset, [&c] { return c.Zoom(0); });
  return keys;
}

// 1 to 9 pick that entry of a waiting choice.
std::vector<Binding> DigitKeys(ReaderCommands& c) {
  using enum InputWhere;
  using enum InputKind;
  std::vector<Binding> keys;
  for (int digit = 1; digit <= 9; ++digit) {
    // The digit is captured by value, as the loop variable changes and ends before the command
    // runs. Digit 3 gives Qt::Key_0 + 3, which is Qt::Key_3.
    auto pick = [&c, digit] { return c.PickEntry(digit); };
    keys.push_back({kChoice, kKey, Qt::Key_0 + digit, Qt::NoModifier, pick});
    keys.push_back({kList, kKey, Qt::Key_0 + digit, Qt::NoModifier, pick});
  }
  return keys;
}

}  // namespace

std::vector<Binding> ReaderKeys(ReaderCommands& c) {
  using reader::Action;
  // Quit alone passes true for in_runs, so it is the one command that also works during a run.
  // Standing first, it cannot be hidden by a later binding of the same key.
  std::vector<Binding> keys = BindingsOf(
      Action::kQuit, InputWhere::kAnywhere, [&c] { return c.Quit(); }, true);
  // The page's keys; WheelDown and Click are the page button's too.
  Append(keys, BindingsOf(Action::kNextPage, InputWhere::kMain, [&c] { return c.NextPage(); }));
  Append(keys, ChoiceKeys(c));
  Append(keys, GoBackKeys(c));
  Append(keys, ViewKeys(c));
  Append(keys, DigitKeys(c));
  return keys;
}

}  // namespace tsuzuri::desktop
