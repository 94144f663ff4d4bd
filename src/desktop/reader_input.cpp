// SPDX-License-Identifier: MIT
#include "desktop/reader_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

namespace {

// The keypad's Enter is the Enter key wherever it is bound.
Qt::KeyboardModifiers Plain(Qt::KeyboardModifiers modifiers) {
  return modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
}

// Keys that can pick or decide in the choice window: not the list's moves (a
// held Down still moves), nor Ctrl or Alt keys (quit, zoom, full screen).
bool MayDecide(const QKeyEvent& key) {
  // Shift alone does not exempt a key. Ctrl+Q leaves Ctrl after the mask, so it returns false and
  // works even during the guard.
  if (Plain(key.modifiers()) & ~Qt::KeyboardModifiers(Qt::ShiftModifier)) return false;
  static constexpr int kMoves[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                   Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  return std::find(std::begin(kMoves), std::end(kMoves), key.key()) == std::end(kMoves);
}

}  // namespace

ReaderInput::ReaderInput(QtHost& host, std::vector<Binding> bindings, InputClock clock,
                         int guard_ms)
    : host_(host), bindings_(std::move(bindings)), clock_(std::move(clock)), guard_ms_(guard_ms) {}

// True swallows the event; false lets it go on to the widget. For keys, the guard comes before the
// bindings, so a key that is too early reaches neither a command nor the choice window.
bool ReaderInput::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // The host keeps a closed choice window for the next choice, so the guard and the press must
  // start afresh at each show, not once per window.
  if (event->type() == QEvent::Show && host_.SelectForm() && watched == host_.SelectForm()) {
    choice_shown_ms_ = clock_();
    pressed_in_choice_ = false;
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    InputWhere where;
    if (!WhereIs(widget, where)) return false;
    if (TooEarly(where, event)) return true;
    // A key held down turns one page, not a run of them.
    if (key->isAutoRepeat()) return false;
    return Take({where, InputKind::kKey, key->key(), Plain(key->modifiers())});
  }
  return OnMouse(widget, event);
}

bool ReaderInput::TooEarly(InputWhere where, QEvent* event) {
  if (where != InputWhere::kChoice && where != InputWhere::kList) return false;
  // With a guard of 300 and a choice shown at 1000, input at 1299 is too early and at 1300 is not.
  // A guard of 0 turns the wait off.
  const bool in_guard = guard_ms_ > 0 && clock_() - choice_shown_ms_ < guard_ms_;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeat is refused even after the guard: a key held down since the page before must
      // not decide once the time is up.
      return MayDecide(*key) && (in_guard || key->isAutoRepeat());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (in_guard) return true;
      pressed_in_choice_ = true;
      return false;
    case QEvent::MouseButtonRelease:
      // A release whose press came before the choice showed, or within the guard, is swallowed, so
      // a click begun on the page cannot end as a decision.
      return in_guard || !pressed_in_choice_;
    default:
      return false;
  }
}

// The way in for keys during a run: only bindings marked in_runs are tried, and mouse events are
// not taken.
bool ReaderInput::TakeInRun(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  InputWhere where;
  if (key->isAutoRepeat() || !WhereIs(static_cast<QWidget*>(watched), where)) return false;
  return Take({where, InputKind::kKey, key->key(), Plain(key->modifiers())}, true);
}

bool ReaderInput::OnMouse(QWidget* widget, QEvent* event) {
  InputWhere where;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick && type != QEvent::Wheel) {
    return false;
  }
  if (!WhereIs(widget, where)) return false;
  if (TooEarly(where, event)) return true;
  if (type == QEvent::Wheel) {
    int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // A purely sideways turn has no vertical part and is left to the widget.
    if (turn == 0) return false;
    return Take({where, turn < 0 ? InputKind::kWheelDown : InputKind::kWheelUp, 0, {}});
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const qint64 now = clock_();
  if (where == InputWhere::kList && type == QEvent::MouseButtonRelease &&
      mouse->button() == Qt::LeftButton) {
    // The list closes on this release, so the second click of a double click lands on the choice
    // window behind it as a plain press. Window, place and time are kept to recognise that press
    // below.
    picked_in_ = host_.SelectForm();
    picked_at_ = mouse->globalPosition().toPoint();
    picked_ms_ = now;
    return false;  // the list picks the item and closes
  }
  // Either Qt's own double click, or a press in the same choice window soon after the list's pick
  // and close to it. The distance is the sum of both axes: 3 across and 2 down make 5.
  if (type == QEvent::MouseButtonDblClick ||
      (type == QEvent::MouseButtonPress && where == InputWhere::kChoice && picked_in_ &&
       picked_in_ == host_.SelectForm() &&
       now - picked_ms_ <= QApplication::doubleClickInterval() &&
       (mouse->globalPosition().toPoint() - picked_at_).manhattanLength() <=
           QApplication::startDragDistance())) {
    // Forgotten at once, so a third click does not make a second double click from the same pick.
    picked_in_ = nullptr;
    if (Take({where, InputKind::kDoubleClick, 0, {}})) return true;
  }
  // Single clicks act on release. The page button's are left out, or one click could be handled
  // twice.
  if (type != QEvent::MouseButtonRelease || IsPageButton(widget)) return false;
  if (mouse->button() == Qt::LeftButton) return Take({where, InputKind::kLeftClick, 0, {}});
  if (mouse->button() == Qt::RightButton) return Take({where, InputKind::kRightClick, 0, {}});
  if (mouse->button() == Qt::BackButton) return Take({where, InputKind::kBackButton, 0, {}});
  return false;
}

bool ReaderInput::Take(const Input& input, bool in_run) {
  // Bindings are tried in order, and a command that returns false passes the input on to the next
  // match. Order therefore decides between two bindings for the same input.
  for (const Binding& binding : bindings_) {
    if (in_run && !binding.in_runs) continue;
    if (Matches(binding, input) && binding.command()) return true;
  }
  return false;
}

bool ReaderInput::Matches(const Binding& binding, const Input& input) const {
  if (binding.where != input.where && binding.where != InputWhere::kAnywhere) return false;
  if (binding.kind != input.kind) return false;
  // Modifiers must match exactly, so a binding for a bare key does not answer to it with Shift.
  // For mouse and wheel input, key and modifiers are not compared.
  return binding.kind != InputKind::kKey ||
         (binding.key == input.key && binding.modifiers == input.modifiers);
}

bool ReaderInput::WhereIs(QWidget* widget, InputWhere& where) const {
  QWidget* window = widget->window();
  if (host_.Form1() && window == host_.Form1()) {
    where = InputWhere::kMain;
    return true;
  }
  if (ChoiceWindow* choice = host_.SelectForm()) {
    if (window == choice) {
      where = InputWhere::kChoice;
      return true;
    }
    // The combo box's open list is a popup window of its own, so it is compared by its view's
    // window, not the choice window.
    if (window == choice->SelectF().view()->window()) {
      where = InputWhere::kList;
      return true;
    }
  }
  where = InputWhere::kAnywhere;
  return true;
}

// The page button takes its own clicks.
bool ReaderInput::IsPageButton(QWidget* widget) const {
  if (!host_.Form1()) return false;
  QPushButton* button = &host_.Form1()->NextPage();
  // Widgets inside the button count as the button too.
  return widget == button || button->isAncestorOf(widget);
}

}  // namespace tsuzuri::desktop
