#pragma once
// The reader's part from an action file, played on the real widgets: a click
// on NextPage, a pick in SelectF and a click on Command1, typing into a name
// box, a tick of Timer1, the close of Form1. Message boxes close at once. Each
// action waits until the one before it has run its course.

#include <QObject>
#include <string>

#include "cli/headless/actions.h"
#include "cli/headless/event_log.h"
#include "desktop/qt_host.h"

namespace tsuzuri::desktop {

// Exit status of an action that cannot apply or cannot be read.
inline constexpr int kUsageStatus = 2;

class ScriptedPlayer : public QObject, public HostObserver {
 public:
  // logged is the host the player was given: the end of the actions ends the
  // program through it, so the transcript gets its exit line.
  ScriptedPlayer(QtHost& host, platform::Host& logged, headless::EventLog& log,
                 headless::ActionStream& actions, std::string program);

  void MessageBoxShown(QWidget& box) override;
  void ChoiceListOpened() override;
  void MainActivated() override;

 private:
  enum class Where { kMain, kChoice };
  void Schedule(Where where);
  void Act(Where where);
  std::optional<headless::Action> NextAction();
  void OnMain(const headless::Action& action);
  void InChoice(const headless::Action& action);
  bool WatchAction(const headless::Action& action, Where where);
  void Choose(const headless::Action& action);
  void Decide();
  void Type(const headless::Action& action);
  void Tick(Where where);
  [[noreturn]] void UsageError(const headless::ActionError& error);

  QtHost& host_;
  platform::Host& logged_;
  headless::EventLog& log_;
  headless::ActionStream& actions_;
  std::string program_;
  bool started_ = false;
};

}  // namespace tsuzuri::desktop
