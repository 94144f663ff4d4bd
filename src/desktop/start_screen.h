// SPDX-License-Identifier: MIT
#pragma once
// The screen a reader starts on when no story is named and the current
// folder holds none: the recent stories, the installed ones (the demo among
// them) and the open dialog. Choosing one (a double-click, Enter, or the
// dialog) gives its path to open.

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QListWidget;

namespace tsuzuri::desktop {

class StartScreen : public QWidget {
 public:
  StartScreen(const std::vector<std::string>& recent, const std::vector<std::string>& installed,
              std::function<void(const std::string&)> open);

  QListWidget& Recent() { return *recent_; }
  QListWidget& Installed() { return *installed_; }
  // The open dialog, started in the folder of the first story listed.
  void AskAndOpen();

 private:
  QListWidget* recent_;
  QListWidget* installed_;
  std::function<void(const std::string&)> open_;
  std::string first_folder_;
};

// What a list shows for a story: its folder's name, or a source's file name.
QString StoryTitle(const std::string& path);

}  // namespace tsuzuri::desktop
