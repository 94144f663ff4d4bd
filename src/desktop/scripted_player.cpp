// SPDX-License-Identifier: MIT
#include "desktop/scripted_player.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_text.h"
#include "desktop/scripted_input.h"
#include "desktop/watch_window.h"

namespace tsuzuri::desktop {

using script::Action;
using script::ActionKind;

ScriptedPlayer::ScriptedPlayer(QtHost& host, platform::Host& logged, script::EventLog& log,
                               script::ActionStream& actions, std::string program)
    : host_(host), log_(log), dispatcher_(actions, *this, logged, std::move(program)) {}

void ScriptedPlayer::MessageBoxShown(QWidget& box) {
  QTimer::singleShot(0, &box, [&box] { box.close(); });
}

void ScriptedPlayer::ChoiceListOpened() { Schedule(Where::kChoice); }

// The reader starts once the main window has come up the first time.
void ScriptedPlayer::MainActivated() {
  if (started_) return;
  started_ = true;
  Schedule(Where::kMain);
}

void ScriptedPlayer::Schedule(Where where) {
  QTimer::singleShot(0, this, [this, where] { Act(where); });
}

void ScriptedPlayer::Act(Where where) {
  if (host_.Ended()) return;
  // A page still running in a long loop: come back once it stops.
  // Nor does the reader act before the first page is on the screen.
  if (where == Where::kMain && (host_.Busy() || !host_.Form1()->Painted())) {
    QTimer::singleShot(host_.Busy() ? 10 : 1, this, [this, where] { Act(where); });
    return;
  }
  const Action action = dispatcher_.Next(where);
  acting_ = where;
  dispatcher_.Apply(where, action);
  After(where, action);
}

void ScriptedPlayer::After(Where where, const Action& action) {
  if (host_.Ended()) return;
  switch (action.kind) {
    case ActionKind::kTick:    // goes on when the tick is over
    case ActionKind::kChoose:  // the choice window has gone with the decision
    case ActionKind::kChooseCaption:
    case ActionKind::kDecide:  // and goes on, or opens its list again
      return;
    default:
      Schedule(where);
  }
}

void ScriptedPlayer::ClickNextPage() { ClickWidget(host_.Form1()->NextPage()); }

void ScriptedPlayer::CloseMain() { host_.Form1()->close(); }

// The item is picked in the open list with the keyboard, then the decide
// button is clicked.
void ScriptedPlayer::ChooseItem(int index) {
  ChoiceWindow* window = host_.SelectForm();
  if (!window) return;
  QComboBox& select_f = window->SelectF();
  if (!select_f.view()->isVisible()) select_f.showPopup();
  select_f.view()->setCurrentIndex(select_f.model()->index(index, 0));
  PressKey(*select_f.view(), Qt::Key_Return);
  if (select_f.currentIndex() != index) select_f.setCurrentIndex(index);
  ClickWidget(window->Command1());
}

// The decide button with nothing picked: the list is closed first, as the
// reader's click outside it would close it.
void ScriptedPlayer::DecideNothing() {
  ChoiceWindow* window = host_.SelectForm();
  if (!window) return;
  window->SelectF().hidePopup();
  window->SelectF().setCurrentIndex(-1);
  ClickWidget(window->Command1());
}

// All of the box's text is selected and deleted, then the new text comes in
// as an input method commits it.
void ScriptedPlayer::TypeName(int box, const Text& text) {
  auto* name_box = host_.DebugForm()->findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(box));
  PressKey(*name_box, Qt::Key_A, Qt::ControlModifier);
  PressKey(*name_box, Qt::Key_Delete);
  if (!text.empty()) CommitText(*name_box, ToQString(text));
}

// Timer1 fires once through the event loop; the value boxes are logged when
// the tick is over.
void ScriptedPlayer::TickWatch() {
  const Where where = acting_;
  if (!host_.TickWatch()) {
    Schedule(where);
    return;
  }
  QTimer& timer = host_.DebugForm()->Timer1();
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(&timer, &QTimer::timeout, this, [this, where, connection] {
    QObject::disconnect(*connection);
    std::array<Text, debug::kProbes> values;
    for (int i = 0; i < debug::kProbes; ++i)
      values[i] = FromQString(host_.DebugForm()->ValueBox(i));
    if (host_.Ended()) return;
    log_.Probes(values);
    Schedule(where);
  });
}

bool ScriptedPlayer::WatchShown() const { return host_.DebugForm() != nullptr; }

const std::vector<Text>& ScriptedPlayer::ChoiceEntries() const { return host_.Player()->NoList(); }

const shell::Player& ScriptedPlayer::Story() const { return *host_.Player(); }

}  // namespace tsuzuri::desktop
