// SPDX-License-Identifier: MIT
#pragma once
// The reader's part from an action file, played on the real widgets with the
// events a reader's hands would make: a click on NextPage, a pick in SelectF
// and a click on Command1, text typed into a name box, a tick of Timer1, the
// close of Form1. Message boxes close at once. Each action waits until the
// one before it has run its course. Which action applies where is the
// dispatcher's rule, as in every scripted host.

#include <QObject>
#include <functional>
#include <map>
#include <string>

#include "desktop/qt_host.h"
#include "script/action_dispatcher.h"
#include "script/actions.h"
#include "script/event_log.h"

namespace tsuzuri::desktop {

class ScriptedPlayer : public QObject, public HostObserver, private script::ReaderHands {
 public:
  // logged is the host the player was given: the end of the actions ends the
  // program through it, so the transcript gets its exit line.
  ScriptedPlayer(QtHost& host, platform::Host& logged, script::EventLog& log,
                 script::ActionStream& actions, std::string program);

  // Seconds a run may go on without stopping before the next action is taken
  // inside it (see ActionDispatcher::PollRun).
  void SetRunawaySeconds(double seconds) { dispatcher_.SetRunawaySeconds(seconds); }
  // The record names that expect record NAME looks up, loaded at its first use.
  void SetRecordNames(std::function<std::map<std::string, int>()> load) {
    dispatcher_.SetRecordNames(std::move(load));
  }
  // At most bytes of events (0: no bound); past it the run stops with status 1.
  void SetMaxOutput(uint64_t bytes) {
    log_.BoundBytes(bytes, [this, bytes] { dispatcher_.OutputFull(bytes); });
  }

  void MessageBoxShown(QWidget& box) override;
  void ChoiceListOpened() override;
  void MainActivated() override;
  void RunStopped() override { dispatcher_.Stopped(); }
  void RunPolled() override { dispatcher_.PollRun(); }

 private:
  using Where = script::Where;
  void Schedule(Where where);
  void Act(Where where);
  // What comes after an action that has returned: the next one, unless the
  // action waits for its own end (a tick) or closed the window it came in.
  void After(Where where, const script::Action& action);

  // ReaderHands
  void ClickNextPage() override;
  void CloseMain() override;
  void ChooseItem(int index) override;
  void DecideNothing() override;
  void TypeName(int box, const Text& text) override;
  void TickWatch() override;
  bool WatchShown() const override;
  const std::vector<Text>& ChoiceEntries() const override;
  const shell::Player& Story() const override;

  QtHost& host_;
  script::EventLog& log_;
  script::ActionDispatcher dispatcher_;
  Where acting_ = Where::kMain;  // where the action under way came
  bool started_ = false;
};

}  // namespace tsuzuri::desktop
