#pragma once
// The reader's part from an action file, played on the real widgets: a click
// on NextPage, a pick in SelectF and a click on Command1, typing into a name
// box, a tick of Timer1, the close of Form1. Message boxes close at once. Each
// action waits until the one before it has run its course.

#include <QObject>
#include <string>

#include "script/actions.h"
#include "script/player_args.h"
#include "script/event_log.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

class ScriptedPlayer : public QObject, public HostObserver {
 public:
  // logged is the host the player was given: the end of the actions ends the
  // program through it, so the transcript gets its exit line.
  ScriptedPlayer(QtHost& host, platform::Host& logged, script::EventLog& log,
                 script::ActionStream& actions, std::string program);

  void MessageBoxShown(QWidget& box) override;
  void ChoiceListOpened() override;
  void MainActivated() override;

 private:
  enum class Where { kMain, kChoice };
  void Schedule(Where where);
  void Act(Where where);
  std::optional<script::Action> NextAction();
  void OnMain(const script::Action& action);
  void InChoice(const script::Action& action);
  bool WatchAction(const script::Action& action, Where where);
  void Choose(const script::Action& action);
  void Decide();
  void Type(const script::Action& action);
  void Tick(Where where);
  [[noreturn]] void UsageError(const script::ActionError& error);

  QtHost& host_;
  platform::Host& logged_;
  script::EventLog& log_;
  script::ActionStream& actions_;
  std::string program_;
  bool started_ = false;
};

}  // namespace tsuzuri::desktop
