// SPDX-License-Identifier: MIT
#include "desktop/story_open.h"

#include <linux/close_range.h>
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "desktop/story_list.h"
#include "kit/playable.h"
#include "kit/story_input.h"
#include "script/player_args.h"

namespace tsuzuri::desktop {

namespace {

namespace fs = std::filesystem;

// Gets a story path from the reader by dialog or drop, tests whether it opens and starts the
// program again on it. StoryDialog and DroppedStory give an absolute path, or nothing when the
// choice is no story. StoryDrops watches the whole application and hands a dropped path to its
// callback. WhyNotPlayable returns an empty text for a story that opens and a reason otherwise,
// which ShowCannotOpen can display. ReopenArgs builds the argument list that ExecPlayer runs.
std::string NumberText(double value) {
  char buffer[32];
  // Writes the shortest text that reads back as the same double, with a point in every locale; 32
  // bytes are enough for any double in this form.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

bool IsWindowShow(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  return event->type() == QEvent::Show && widget && widget->isWindow();
}

}  // namespace

StoryDialog::StoryDialog(QWidget* parent, const QString& folder) : QFileDialog(parent) {
  setObjectName("OpenStory");
  setWindowTitle(QCoreApplication::translate("tsuzuri", "物語を開く"));
  // Qt's own dialog: it lets a folder be chosen beside the files.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  // Name filters match without regard to case, so MSG.TXT is shown too.
  setNameFilters({QCoreApplication::translate("tsuzuri", "物語 (msg.txt *.src)"),
                  QCoreApplication::translate("tsuzuri", "すべてのファイル (*)")});
  if (!folder.isEmpty()) setDirectory(folder);
}

// Judges a single selected path before Qt does. With the ExistingFile mode Qt would enter a chosen
// folder, so a folder that holds a story has to be accepted here, past QFileDialog::accept.
void StoryDialog::accept() {
  const QStringList selected = selectedFiles();
  if (selected.size() == 1) {
    const std::string path = QFile::encodeName(selected.front()).toStdString();
    std::error_code error;
    const bool folder = fs::is_directory(path, error);
    // Folders need the stricter test, because LooksLikeStory says yes to any folder.
    if (folder ? HoldsStoryFiles(path) : LooksLikeStory(path)) {
      chosen_ = AbsoluteStoryPath(path);
      QDialog::accept();
      return;
    }
    if (!folder) return;  // a file that is no story: the dialog stays
  }
  QFileDialog::accept();  // a folder without a story is entered
}

std::string AskForStory(QWidget* parent, const std::string& folder) {
  StoryDialog dialog(parent, QFile::decodeName(folder.c_str()));
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Chosen();
}

std::optional<std::string> DroppedStory(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const std::string path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
  if (path.empty() || !LooksLikeStory(path)) return std::nullopt;
  return AbsoluteStoryPath(path);
}

StoryDrops::StoryDrops(std::function<void(const std::string&)> open) : open_(std::move(open)) {
  // Covers the windows that exist already; later ones are caught by their Show event in
  // eventFilter.
  for (QWidget* window : QApplication::topLevelWidgets()) window->setAcceptDrops(true);
  qApp->installEventFilter(this);
}

StoryDrops::~StoryDrops() { qApp->removeEventFilter(this); }

bool StoryDrops::eventFilter(QObject* watched, QEvent* event) {
  if (IsWindowShow(watched, event)) {
    static_cast<QWidget*>(watched)->setAcceptDrops(true);
    // Returning false lets the window still receive its own Show event.
    return false;
  }
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
      auto& drag = static_cast<QDragMoveEvent&>(*event);
      if (!drag.mimeData() || !DroppedStory(*drag.mimeData())) return false;
      drag.acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto& drop = static_cast<QDropEvent&>(*event);
      std::optional<std::string> story =
          drop.mimeData() ? DroppedStory(*drop.mimeData()) : std::nullopt;
      // Anything but a single local story goes on to the widget it was dropped on.
      if (!story) return false;
      drop.acceptProposedAction();
      // After the drop has been answered: the source is not kept waiting on a box or an exec.
      QTimer::singleShot(0, this, [this, path = *story] { open_(path); });
      return true;
    }
    default:
      return false;
  }
}

std::string WhyNotPlayable(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(path, error) && !HoldsMsgTxt(path) &&
      kit::FolderSource(path, error).empty()) {
    // Played, it would stop at once on its missing msg.txt.
    return path + ": error: no msg.txt here, nor a story source (one *.src, or story.src)";
  }
  std::ostringstream why;
  if (kit::OpenPlayable(path, "tsuzuri", why)) return {};
  std::string text = why.str();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // A failure that wrote no message still needs a text, since an empty result means the story can
  // be played.
  return text.empty() ? "tsuzuri: cannot open " + path : text;
}

void ShowCannotOpen(QWidget* parent, const std::string& why) {
  QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("tsuzuri", "物語を開けません"),
                  QString::fromStdString(why), QMessageBox::Ok, parent);
  box.setObjectName("CannotOpen");
  // The reason can contain a path; as plain text, characters such as < in it are not read as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

std::vector<std::string> ReopenArgs(const DesktopArgs& args, const std::string& path) {
  std::vector<std::string> argv = {"tsuzuri"};
  if (args.no_audio) argv.push_back("--no-audio");
  if (!args.soundfont.empty()) argv.insert(argv.end(), {"--soundfont", args.soundfont});
  // A scale given as 1.0 is passed on too, so an explicit choice is kept across the restart.
  if (args.scale_given || args.scale != 1.0)
    argv.insert(argv.end(), {"--scale", NumberText(args.scale)});
  // By convention -- ends the options, so that a path starting with a dash is not taken for one.
  argv.insert(argv.end(), {"--", path});
  return argv;
}

// Replaces the running process with a new run of the same program, so it returns only when that
// fails.
void ExecPlayer(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  // The pointers borrow the strings in argv, which must stay unchanged until execv; execv does not
  // write to them, which is why the const_cast holds.
  for (const std::string& arg : argv) pointers.push_back(const_cast<char*>(arg.c_str()));
  pointers.push_back(nullptr);
  // Output still in stdio buffers would be lost when the process image is replaced.
  std::fflush(nullptr);
  // Only the standard streams go on into the new run.
  ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
  ::execv("/proc/self/exe", pointers.data());
  // Reached only when execv failed. Descriptors from 3 up are marked close-on-exec by then but are
  // still open in this process.
  std::perror("tsuzuri: cannot start the player anew");
}

}  // namespace tsuzuri::desktop
