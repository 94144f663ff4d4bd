// SPDX-License-Identifier: MIT
#include "desktop/start_screen.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "desktop/story_open.h"
#include "script/player_args.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

// Builds the start window from two lists of story paths and passes the path picked to open_. A
// list item shows a title and a decoded path but carries the raw path bytes under kPathRole;
// activation reads those bytes back, so the text shown is never turned into a path again. The
// button takes another way in, through AskAndOpen, which starts the dialog at first_folder_.
constexpr int kPathRole = Qt::UserRole;  // the story's path, its bytes as the system has them

QString Decoded(const std::string& path) { return QFile::decodeName(path.c_str()); }

QListWidget* StoryList(QWidget* parent, const char* name, const std::vector<std::string>& stories) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  for (const std::string& path : stories) {
    auto* item = new QListWidgetItem(StoryTitle(path) + "  —  " + Decoded(path), list);
    item->setData(kPathRole, QByteArray::fromStdString(path));
    item->setToolTip(Decoded(path));
  }
  if (list->count() > 0) list->setCurrentRow(0);
  return list;
}

std::string FolderOf(const std::string& path) {
  // A failed check counts as no folder, so a path that has gone gives its parent.
  std::error_code error;
  if (fs::is_directory(path, error)) return path;
  return fs::path(path).parent_path().string();
}

}  // namespace

// Cuts a path down to the part that names the story: /s/demo/ and /s/demo/msg.txt both give demo,
// while /s/a.src gives a.src.
QString StoryTitle(const std::string& path) {
  fs::path story(path);
  if (!story.has_filename()) story = story.parent_path();  // a folder given with a trailing slash
  if (script::IsMsgFileName(story.filename().string())) story = story.parent_path();
  return Decoded(story.filename().string());
}

StartScreen::StartScreen(const std::vector<std::string>& recent,
                         const std::vector<std::string>& installed,
                         std::function<void(const std::string&)> open)
    : open_(std::move(open)) {
  setObjectName("StartScreen");
  setWindowTitle("tsuzuri");
  auto* layout = new QVBoxLayout(this);
  recent_ = StoryList(this, "RecentStories", recent);
  installed_ = StoryList(this, "InstalledStories", installed);
  layout->addWidget(new QLabel(QCoreApplication::translate("tsuzuri", "最近の物語"), this));
  layout->addWidget(recent_);
  layout->addWidget(
      new QLabel(QCoreApplication::translate("tsuzuri", "インストールされた物語"), this));
  layout->addWidget(installed_);
  auto* ask = new QPushButton(QCoreApplication::translate("tsuzuri", "ほかの物語を開く…"), this);
  ask->setObjectName("OpenStoryButton");
  layout->addWidget(ask);
  if (!recent.empty())
    first_folder_ = FolderOf(recent.front());
  else if (!installed.empty())
    first_folder_ = FolderOf(installed.front());
  for (QListWidget* list : {recent_, installed_}) {
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      open_(item->data(kPathRole).toByteArray().toStdString());
    });
  }
  connect(ask, &QPushButton::clicked, this, [this] { AskAndOpen(); });
  // Focus goes to the first thing the reader can use: the recent list, then the installed one,
  // then the button when both are empty.
  QListWidget* first = recent_->count() > 0 ? recent_ : installed_;
  if (first->count() > 0)
    first->setFocus(Qt::OtherFocusReason);
  else
    ask->setFocus(Qt::OtherFocusReason);
  resize(640, 480);
}

void StartScreen::AskAndOpen() {
  const std::string chosen = AskForStory(this, first_folder_);
  // An empty path means the dialog was cancelled, and the screen stays as it is.
  if (!chosen.empty()) open_(chosen);
}

}  // namespace tsuzuri::desktop
