// SPDX-License-Identifier: MIT
#pragma once
// tsuzuri --live story.src: plays a story source and follows the author's
// edits. Each save is packed again in memory (never written); a source that
// packs and lints without errors replaces the story, restarting at the record
// the reader is on with the variables as they stand. One with errors keeps
// the last good story. Findings, warnings too, are listed in a window beside
// the form that waits for no one. A save of an included chapter counts too.

#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/shell/player.h"
#include "core/store/record_file.h"
#include "kit/lint_report.h"
#include "script/event_log.h"

namespace tsuzuri::desktop {

class QtHost;
class LiveFindings;

class LivePreview : public QObject {
  Q_DECLARE_TR_FUNCTIONS(LivePreview)

 public:
  // player_host is the host the players are given (the host itself, or the
  // logging host over it); log follows whichever player is current.
  LivePreview(QtHost& host, platform::Host& player_host, script::EventLog& log);
  ~LivePreview() override;

  // Packs and lints source (a path from the working folder of the call) and
  // makes its first player; false, with the findings on err, when it has errors.
  bool Open(const std::string& source, shell::StartOptions start, std::ostream& err);
  shell::Player& Player() { return *player_; }

  // The source has been saved: reload once the reader is between runs. Also
  // asked before each press of the page button, so a save is never missed
  // while the event loop was held up (by an action file that is still being
  // written, say).
  void Reload();
  // What the last reload said when it kept the old story; "" after a good one.
  const std::string& LastFindings() const { return findings_; }
  // What the last build found, errors or warnings, as the list shows them.
  const std::vector<kit::ReportItem>& Items() const { return items_; }

 private:
  // The packed story, or nullptr with the findings in findings; items_ are
  // every finding of the build.
  std::unique_ptr<store::RecordSource> Build(std::string& findings);
  void Watch();
  void ShowFindings(bool kept_old);
  bool ReaderBetweenRuns() const;
  // The size and modification time of the source and of every chapter it
  // includes, to tell a save from a touch of the folder.
  std::string Stamp() const;

  QtHost& host_;
  platform::Host& player_host_;
  script::EventLog& log_;
  std::string source_;  // absolute
  std::unique_ptr<store::RecordSource> records_;
  std::unique_ptr<shell::Player> player_;
  QFileSystemWatcher watcher_;
  QTimer settle_;  // an editor's save may come as several writes
  std::string findings_;
  std::string stamp_;     // of the source last built
  std::string settling_;  // of the source when the settle timer started
  std::vector<kit::ReportItem> items_;
  QPointer<LiveFindings> list_;
};

// Start options that put a new player where player stands: its record and
// every variable that is not 0.
shell::StartOptions WhereItStands(const shell::Player& player);

}  // namespace tsuzuri::desktop
