#include "desktop/scripted_player.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "core/shell/player.h"
#include "desktop/choice_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_text.h"
#include "desktop/watch_window.h"

namespace tsuzuri::desktop {

using script::Action;
using script::ActionError;
using script::ActionKind;

ScriptedPlayer::ScriptedPlayer(QtHost& host, platform::Host& logged, script::EventLog& log,
                               script::ActionStream& actions, std::string program)
    : host_(host), logged_(logged), log_(log), actions_(actions), program_(std::move(program)) {}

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
  std::optional<Action> action = NextAction();
  if (!action) {
    logged_.EndProgram(platform::ExitWhy::kEof, 0);
    return;
  }
  if (where == Where::kMain) {
    OnMain(*action);
  } else {
    InChoice(*action);
  }
}

std::optional<Action> ScriptedPlayer::NextAction() {
  try {
    return actions_.Next();
  } catch (const ActionError& error) {
    UsageError(error);
  }
}

void ScriptedPlayer::OnMain(const Action& action) {
  if (WatchAction(action, Where::kMain)) return;
  switch (action.kind) {
    case ActionKind::kNext:
      QTest::mouseClick(&host_.Form1()->NextPage(), Qt::LeftButton);
      break;
    case ActionKind::kClose:
      host_.Form1()->close();
      break;
    default:
      UsageError(ActionError(action.line, "the choice window is not open"));
  }
  if (!host_.Ended()) Schedule(Where::kMain);
}

void ScriptedPlayer::InChoice(const Action& action) {
  if (WatchAction(action, Where::kChoice)) return;
  switch (action.kind) {
    case ActionKind::kChoose:
      Choose(action);
      return;
    case ActionKind::kDecide:
      Decide();
      return;
    default:
      UsageError(ActionError(action.line, "the choice window is open: choose or decide"));
  }
}

bool ScriptedPlayer::WatchAction(const Action& action, Where where) {
  if (action.kind == ActionKind::kTick) {
    Tick(where);
    return true;
  }
  if (action.kind != ActionKind::kType) return false;
  if (!host_.DebugForm()) UsageError(ActionError(action.line, "the watch window was never shown"));
  Type(action);
  Schedule(where);
  return true;
}

// The item whose entry number is N is picked in the open list with the
// keyboard, then the decide button is clicked.
void ScriptedPlayer::Choose(const Action& action) {
  ChoiceWindow* window = host_.SelectForm();
  const std::vector<Text>& entries = host_.Player()->NoList();
  const Text wanted = DecimalText(action.number);
  int row = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i] == wanted) row = static_cast<int>(i);
  }
  if (!window || row < 0) {
    UsageError(ActionError(
        action.line, "entry " + std::to_string(action.number) + " is not in the choice list"));
  }
  QComboBox& select_f = window->SelectF();
  if (!select_f.view()->isVisible()) select_f.showPopup();
  select_f.view()->setCurrentIndex(select_f.model()->index(row, 0));
  QTest::keyClick(select_f.view(), Qt::Key_Return);
  if (select_f.currentIndex() != row) select_f.setCurrentIndex(row);
  QTest::mouseClick(&window->Command1(), Qt::LeftButton);
}

// The decide button with nothing picked: the list is closed first, as the
// reader's click outside it would close it.
void ScriptedPlayer::Decide() {
  ChoiceWindow* window = host_.SelectForm();
  if (!window) return;
  window->SelectF().hidePopup();
  window->SelectF().setCurrentIndex(-1);
  QTest::mouseClick(&window->Command1(), Qt::LeftButton);
}

void ScriptedPlayer::Type(const Action& action) {
  QLineEdit* box =
      host_.DebugForm()->findChild<QLineEdit*>(QStringLiteral("Text2_%1").arg(action.number));
  const QString text = ToQString(action.text);
  box->clear();
  QTest::keyClicks(box, text);
  if (box->text() != text) box->setText(text);
}

// Timer1 fires once through the event loop; the value boxes are logged when
// the tick is over.
void ScriptedPlayer::Tick(Where where) {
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

void ScriptedPlayer::UsageError(const ActionError& error) {
  std::cout.flush();
  std::cerr << program_ << ": actions " << error.what() << '\n';
  std::fflush(nullptr);
  std::_Exit(script::kUsageStatus);
}

}  // namespace tsuzuri::desktop
