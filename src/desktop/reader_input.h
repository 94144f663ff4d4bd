// SPDX-License-Identifier: MIT
#pragma once
// The reader's keys, clicks and wheel: one event filter over every window of
// the player turns each input into a lookup in one table of bindings. An
// input that no binding takes goes on to the widget as usual.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <Qt>
#include <functional>
#include <vector>

class QWidget;

namespace tsuzuri::desktop {

class QtHost;

// Where an input counts: the window that has it.
enum class InputWhere {
  kMain,      // Form1 and its controls
  kChoice,    // SelectForm with its list closed
  kList,      // SelectForm's open list
  kAnywhere,  // any window of the player, message boxes included
};

enum class InputKind {
  kKey,
  kLeftClick,
  kRightClick,
  kWheelDown,
  kWheelUp,
  kDoubleClick,
  kBackButton,  // the mouse's back (X1) button
};

struct Binding {
  InputWhere where;
  InputKind kind;
  int key = 0;  // kKey only
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  // True when it took the input; false lets the input go on to the widget.
  std::function<bool()> command;
  // Also taken while a run goes on without stopping (every other input is
  // dropped then).
  bool in_runs = false;
};

// After the choice window shows, no input decides for this long: a second
// Enter or click meant for the page before it must not take an entry unread.
inline constexpr int kChoiceGuardMs = 400;

// Milliseconds on a steady clock.
using InputClock = std::function<qint64()>;

class ReaderInput : public QObject {
 public:
  // guard_ms: kChoiceGuardMs for a reader, 0 for scripted input.
  ReaderInput(QtHost& host, std::vector<Binding> bindings, InputClock clock, int guard_ms);

  bool eventFilter(QObject* watched, QEvent* event) override;
  // While a run goes on: a key press that a binding marked in_runs takes.
  bool TakeInRun(QObject* watched, QEvent* event);

 private:
  struct Input {
    InputWhere where;
    InputKind kind;
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  bool Take(const Input& input, bool in_run = false);
  // True when the input reached the choice window before it may decide: in
  // the guard time after it showed, a key held since before (auto-repeat), or
  // a button let go that went down before.
  bool TooEarly(InputWhere where, QEvent* event);
  bool Matches(const Binding& binding, const Input& input) const;
  bool OnMouse(QWidget* widget, QEvent* event);
  bool WhereIs(QWidget* widget, InputWhere& where) const;
  bool IsPageButton(QWidget* widget) const;

  QtHost& host_;
  std::vector<Binding> bindings_;
  InputClock clock_;
  int guard_ms_;
  qint64 choice_shown_ms_ = 0;
  bool pressed_in_choice_ = false;  // a button went down there since it showed
  // The last item picked with a click in the open list: a second click there
  // soon after makes a double-click, though the list closed on the first.
  QPointer<QWidget> picked_in_;
  QPoint picked_at_;
  qint64 picked_ms_ = 0;
};

}  // namespace tsuzuri::desktop
