// SPDX-License-Identifier: MIT
// Opening another story from the windows: drops on any of the player's
// windows, Ctrl+O and the menu, the check before the player starts anew, and
// the command line it starts with.

#include "desktop/story_open.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <optional>

#include "core/store/record_file.h"
#include "desktop/back_window.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop_fixture.h"
#include "support/temp_dir.h"

namespace tsuzuri::desktop::testing {
namespace {

namespace fs = std::filesystem;
using tsuzuri::testing::TempDir;

// A few stories and other files to open.
struct Shelf {
  // Each entry stands for one outcome: story and sourced can be played, bad jumps to a label it
  // never defines, nothing is a folder without a story, and notes.txt is no story file. The tests
  // use these names directly, so a change here has to be matched in their tables.
  Shelf() {
    fs::create_directory(dir.Root() / "story");
    store::WriteRec(dir.Path("story/MSG.TXT"), u"頁\\P", 1);
    fs::create_directory(dir.Root() / "sourced");
    dir.Write("sourced/story.src", "頁\\P\n");
    fs::create_directory(dir.Root() / "bad");
    dir.Write("bad/story.src", "one\\#{@missing}\n");
    fs::create_directory(dir.Root() / "nothing");
    dir.Write("notes.txt", "");
  }
  std::string Path(const char* name) const { return dir.Path(name); }
  TempDir dir;
};

// Qt's drag and drop events hold a plain pointer to the data and don't own it, so the caller must
// keep the result alive until Drop returns.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

QUrl Local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }

class StoryOpenTest : public DesktopTest {
 protected:
  // The two callbacks fill separate lists, so a test can tell a story chosen through the dialog or
  // menu (opened_) from one that was dropped (dropped_). Neither callback starts a player.
  void StartWithComforts() {
    Start({{1, u"一\\P二\\P"}});
    ComfortOptions options;
    options.story_path = shelf_.Path("story/MSG.TXT");
    options.open_story = [this](const std::string& path) { opened_.push_back(path); };
    comforts_.emplace(*host_, std::move(options));
    drops_.emplace([this](const std::string& path) { dropped_.push_back(path); });
  }

  // Drags data over widget's window and drops it there, as the window system
  // does (to the window, whatever widget is under the pointer, enabled or
  // not); true when the drag was taken.
  bool Drop(QWidget& widget, const QMimeData& data) {
    // A widget has no window handle until its native window has been created, so a window that was
    // never shown makes Drop return false.
    QWindow* window = widget.window()->windowHandle();
    if (!window) return false;
    const QPoint middle = widget.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // Sent even when the drag was refused, so the refused rows also show that a drop arriving
    // anyway opens nothing.
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    QCoreApplication::processEvents();  // the story is opened once the drop is answered
    return enter.isAccepted() && drop.isAccepted();
  }

  // Answers the next open dialog with text typed into its name field.
  void AnswerDialog(const QString& typed, std::optional<QString>* folder_seen = nullptr) {
    // Call this before the action that opens the dialog: the dialog runs its own event loop and
    // the test's next line waits until it closes. The timer fires inside that loop. The lambda
    // copies typed but keeps only the pointer folder_seen, which must still be valid when the
    // dialog appears.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
      auto* dialog = dynamic_cast<StoryDialog*>(QApplication::activeModalWidget());
      // The dialog is not up yet, so the timer tries again 10 ms later.
      if (!dialog) return;
      // deleteLater, because this code runs inside the timer's own signal.
      timer->deleteLater();
      // Read before anything is typed, so it is the folder the dialog opened in.
      if (folder_seen) *folder_seen = dialog->directory().absolutePath();
      if (typed.isEmpty()) return dialog->reject();
      // fileNameEdit is the name Qt's own file dialog gives its field; a native system dialog has
      // no such child.
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      name->setText(typed);
      QTest::keyClick(name, Qt::Key_Return);
      // Without this a refused name would leave the dialog open and the test waiting in it.
      if (dialog->isVisible()) dialog->reject();  // it did not take what was typed
    });
    timer->start();
  }

  Shelf shelf_;
  std::optional<Comforts> comforts_;
  std::optional<StoryDrops> drops_;
  std::vector<std::string> opened_;
  std::vector<std::string> dropped_;
};

TEST_F(StoryOpenTest, AFolderOrStoryFileDroppedOnAnyWindowIsOpened) {
  StartWithComforts();
  QWidget later;  // a window shown after the drops were set up, as the choice window is
  // Showing it creates the window handle that Drop needs.
  later.show();
  struct Case {
    const char* name;
    QList<QUrl> urls;
    bool taken;
  };
  // A drop is taken when it carries exactly one local address that names a story. Two stories at
  // once are refused although each alone would be taken.
  const Case kCases[] = {
      {"a story folder", {Local(shelf_.Path("story"))}, true},
      {"its MSG.TXT", {Local(shelf_.Path("story/MSG.TXT"))}, true},
      {"a story source", {Local(shelf_.Path("sourced/story.src"))}, true},
      {"another file", {Local(shelf_.Path("notes.txt"))}, false},
      {"nothing there", {Local(shelf_.Path("gone.src"))}, false},
      {"two at once", {Local(shelf_.Path("story")), Local(shelf_.Path("sourced"))}, false},
      {"a remote file", {QUrl("https://example.org/msg.txt")}, false},
  };
  const std::pair<const char*, QWidget*> kWindows[] = {
      {"Form1", host_->Form1()}, {"Back01", host_->Back01()}, {"a later window", &later}};
  for (const auto& [window_name, window] : kWindows) {
    // The test never turns drops on for the later window, so StoryDrops must have done it.
    ASSERT_TRUE(window->acceptDrops()) << window_name;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(window_name) + ": " + c.name);
      dropped_.clear();
      std::unique_ptr<QMimeData> data = Urls(c.urls);
      EXPECT_EQ(Drop(*window, *data), c.taken);
      if (c.taken) {
        // The path arrives as it was dropped: a folder is not turned into the path of its MSG.TXT.
        EXPECT_EQ(dropped_, std::vector<std::string>{c.urls.front().toLocalFile().toStdString()});
      } else {
        EXPECT_TRUE(dropped_.empty());
      }
    }
  }
  std::unique_ptr<QMimeData> text = std::make_unique<QMimeData>();
  text->setText(QString::fromStdString(shelf_.Path("story")));
  EXPECT_FALSE(Drop(*host_->Form1(), *text)) << "a text naming a folder is no drop of it";
}

TEST_F(StoryOpenTest, CtrlOAndTheMenuAskInTheStorysFolder) {
  StartWithComforts();
  std::optional<QString> folder;
  AnswerDialog(QString::fromStdString(shelf_.Path("sourced/story.src")), &folder);
  // The key goes to the page button, not the window, so the shortcut has to work while a child
  // control gets the keys.
  QTest::keyClick(&host_->Form1()->NextPage(), Qt::Key_O, Qt::ControlModifier);
  // story_path is story/MSG.TXT, so the dialog starts in story.
  EXPECT_EQ(folder, QString::fromStdString(shelf_.Path("story")));
  EXPECT_EQ(opened_, std::vector<std::string>{shelf_.Path("sourced/story.src")});

  QTest::mouseClick(&host_->Form1()->Msg(), Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* open = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QString::fromUtf8("物語を開く\tCtrl+O")) open = action;
  }
  ASSERT_NE(open, nullptr);
  // Set up before trigger, which does not return until the dialog is closed.
  AnswerDialog("");  // cancelled: nothing opens
  open->trigger();
  menu->close();
  // The one entry is still the story chosen with Ctrl+O.
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(host_->Form1()->Msg().Caption(), QString::fromUtf8("一")) << "the story goes on";
}

TEST_F(StoryOpenTest, WithoutAnOpenerThereIsNoOpenEntry) {
  Start({{1, u"一\\P"}});
  ComfortOptions options;
  options.story_path = shelf_.Path("story/MSG.TXT");
  comforts_.emplace(*host_, std::move(options));
  QTest::mouseClick(&host_->Form1()->Msg(), Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  // open_story was left unset above. Looking for the shortcut text alone finds the entry whatever
  // its label says.
  for (QAction* action : menu->actions()) EXPECT_FALSE(action->text().contains("Ctrl+O"));
  menu->close();
}

TEST(StoryOpenCheck, ASayWhyAStoryWillNotPlayBeforeThePlayerStartsAnew) {
  Shelf shelf;
  struct Case {
    const char* name;
    const char* why;  // empty: it plays
  };
  // A story can be named by its folder or by the file inside it. The last two rows differ in kind:
  // bad/story.src is found but does not compile, while nothing has no story to read.
  const Case kCases[] = {
      {"story", ""},
      {"story/MSG.TXT", ""},
      {"sourced", ""},
      {"sourced/story.src", ""},
      {"bad/story.src", "error:"},
      {"nothing", "no msg.txt here"},
  };
  for (const Case& c : kCases) {
    const std::string why = WhyNotPlayable(shelf.Path(c.name));
    if (*c.why == '\0') {
      EXPECT_EQ(why, "") << c.name;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
  }
}

TEST(StoryOpenCheck, TheNewRunKeepsTheReadersChoicesAndDropsTheStorysOwn) {
  struct Case {
    const char* name;
    std::function<void(DesktopArgs&)> given;
    std::vector<std::string> argv;
  };
  // The double dash ends the options, so a story path that starts with a dash would still be read
  // as a path. In the last row the live flag, start record, events target and old folder all
  // vanish, leaving the same command line as when nothing was given.
  const Case kCases[] = {
      {"nothing given", [](DesktopArgs&) {}, {"tsuzuri", "--", "/s/b"}},
      {"reader's choices",
       [](DesktopArgs& a) {
         a.no_audio = true;
         a.soundfont = "/fonts/gm.sf2";
         a.scale = 1.5;
       },
       {"tsuzuri", "--no-audio", "--soundfont", "/fonts/gm.sf2", "--scale", "1.5", "--", "/s/b"}},
      {"the story's own",
       [](DesktopArgs& a) {
         a.live = true;
         a.player.start = 5;
         a.events = "-";
         a.player.dir = "/old";
       },
       {"tsuzuri", "--", "/s/b"}},
  };
  for (const Case& c : kCases) {
    // Fresh for each row, so one row's choices don't reach the next.
    DesktopArgs args;
    c.given(args);
    EXPECT_EQ(ReopenArgs(args, "/s/b"), c.argv) << c.name;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
