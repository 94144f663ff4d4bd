// SPDX-License-Identifier: MIT
#pragma once
// Opening another story from the windows: the open dialog (Ctrl+O and the
// right-click menu), a folder or file dropped on any of the player's
// windows, and the start screen's choice. A story is opened by starting the
// player anew on it (the same program, exec'd in place) once the current one
// has ended as its close button ends it, media closed; the new run reads the
// settings afresh, so nothing of the old story carries over.

#include <QFileDialog>
#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/desktop_args.h"

class QMimeData;

namespace tsuzuri::desktop {

// The open dialog: it takes a folder holding a story (selected, then Open),
// msg.txt in any letter case, or a *.src file; another folder is entered.
class StoryDialog : public QFileDialog {
 public:
  StoryDialog(QWidget* parent, const QString& folder);
  void accept() override;
  // The story chosen, an absolute path; empty until one is.
  const std::string& Chosen() const { return chosen_; }

 private:
  std::string chosen_;
};

// Runs the open dialog; empty when the reader cancels it.
std::string AskForStory(QWidget* parent, const std::string& folder);

// The one local folder or story file a drop carries, absolute; nothing for
// several, for a remote one and for a file that is no story.
std::optional<std::string> DroppedStory(const QMimeData& data);

// Takes drops on every window of the application, now and as each is shown,
// and gives each story dropped to open, from the event loop once the drop is answered.
class StoryDrops : public QObject {
 public:
  explicit StoryDrops(std::function<void(const std::string&)> open);
  ~StoryDrops() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const std::string&)> open_;
};

// Empty when path plays, else why not, as the command line says it.
std::string WhyNotPlayable(const std::string& path);

// Shows why a story did not open, over parent; the current one goes on.
void ShowCannotOpen(QWidget* parent, const std::string& why);

// The command line of the player started on path: the reader's own choices
// (--no-audio, --soundfont, which main made absolute, --scale) carried over; the story's own
// options,
// --live and the scripted-run ones, are not.
std::vector<std::string> ReopenArgs(const DesktopArgs& args, const std::string& path);

// Replaces this process with the player on argv; returns only when that fails.
void ExecPlayer(const std::vector<std::string>& argv);

}  // namespace tsuzuri::desktop
