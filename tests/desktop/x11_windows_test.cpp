// SPDX-License-Identifier: MIT
// The story's windows on a real X server, as a reader meets them (run by
// run_on_xvfb.sh under openbox and under no window manager): minimising and
// bringing back, a click on the backdrop or in the watch window, and the zoom
// a saved one of 4 starts at. Another client stands in for the reader's hands
// and the window manager's buttons.

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/back_window.h"
#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop/window_hints.h"
#include "desktop_fixture.h"
#include "support/run_process.h"
#include "support/temp_dir.h"
#include "x11_client.h"

namespace tsuzuri::desktop::testing {
namespace {

uint32_t Id(QWidget* window) { return static_cast<uint32_t>(window->winId()); }

class X11WindowsTest : public DesktopTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
    if (!x_.Connected()) GTEST_SKIP() << "no X connection";
  }
  // The window manager and the server act in their own time.
  bool Settles(const std::function<bool()>& pred) {
    return QTest::qWaitFor(
        [&] {
          QApplication::processEvents();
          return pred();
        },
        5000);
  }
  std::vector<QWidget*> StoryWindows() {
    std::vector<QWidget*> windows{host_->Form1(), host_->DebugForm()};
    if (host_->SelectForm() && host_->SelectForm()->isVisible()) {
      windows.push_back(host_->SelectForm());
    }
    return windows;
  }
  bool AllShown(bool shown) {
    for (QWidget* window : StoryWindows()) {
      if (x_.Shown(Id(window)) != shown) return false;
    }
    return true;
  }
  bool AboveTheBackdrop(QWidget* window) {
    return StackIndex(*window) > StackIndex(*host_->Back01());
  }

  XClient x_;
};

// A watch window, a page, then a choice.
const std::u16string kStory = u"\\=一頁\\P\\?%あ,%い@(二頁)@(三頁)@";

void ClickTheBackdrop(XClient& x, QtHost& host) {
  const QRect screen = host.Back01()->geometry();
  x.Click(screen.right() - 5, screen.bottom() - 5);  // far from every other window
}

// The choice window minimised, as its minimise button does, while it waits:
// Form1 and the watch window go with it, and the task bar's Form1 brings all
// three back with the choice in front.
TEST_F(X11WindowsTest, MinimisingTheChoiceMinimisesThemAllAndTheTaskBarBringsThemBack) {
  if (!x_.WindowManagerRuns()) GTEST_SKIP() << "no window manager: nothing minimises";
  bool checked = false;
  choice_answers_.push_back([&] {
    QWidget* waiting = host_->SelectForm();
    // Once the window manager has taken every window in (no return before
    // the choice is decided below: the story would wait on).
    Settles([&] { return AllShown(true) && waiting->isActiveWindow(); });
    QTest::qWait(200);
    x_.Minimise(Id(waiting));
    EXPECT_TRUE(Settles([&] { return AllShown(false); })) << "every story window minimised";
    EXPECT_TRUE(x_.Shown(Id(host_->Back01()))) << "the backdrop stays";
    x_.Activate(Id(host_->Form1()));
    EXPECT_TRUE(Settles([&] { return AllShown(true); })) << "every story window back";
    EXPECT_TRUE(Settles([&] { return waiting->isActiveWindow(); })) << "the choice waits in front";
    EXPECT_TRUE(AboveTheBackdrop(host_->Form1()));
    checked = true;
    host_->SelectForm()->Pick(0);
    host_->SelectForm()->Command1().click();
  });
  Start({{1, kStory}});
  ClickNextPage();
  EXPECT_TRUE(checked);
  EXPECT_EQ(host_->Form1()->Msg().Caption(), "一頁二頁");
}

// The watch window minimised at a page: Form1 goes with it.
TEST_F(X11WindowsTest, MinimisingTheWatchWindowMinimisesForm1Too) {
  if (!x_.WindowManagerRuns()) GTEST_SKIP() << "no window manager: nothing minimises";
  Start({{1, kStory}});
  Settles([&] { return AllShown(true) && host_->Form1()->isActiveWindow(); });
  QTest::qWait(200);
  x_.Minimise(Id(host_->DebugForm()));
  EXPECT_TRUE(Settles([&] { return AllShown(false); }));
  x_.Activate(Id(host_->DebugForm()));
  EXPECT_TRUE(Settles([&] { return AllShown(true); }));
}

TEST_F(X11WindowsTest, AClickOnTheBackdropBringsBackAMinimisedPage) {
  if (!x_.WindowManagerRuns()) GTEST_SKIP() << "no window manager: nothing minimises";
  if (!XClient::CanFakeKeys()) GTEST_SKIP() << "no XTEST";
  Start({{1, kStory}});
  ASSERT_TRUE(Settles([&] { return AllShown(true) && host_->Form1()->isActiveWindow(); }));
  QTest::qWait(200);
  x_.Minimise(Id(host_->Form1()));
  ASSERT_TRUE(Settles([&] { return AllShown(false); }));
  ClickTheBackdrop(x_, *host_);
  EXPECT_TRUE(Settles([&] { return AllShown(true); }));
  EXPECT_TRUE(Settles([&] { return host_->Form1()->isActiveWindow(); }));
  EXPECT_TRUE(AboveTheBackdrop(host_->Form1()));
  EXPECT_TRUE(AboveTheBackdrop(host_->DebugForm()));
}

// A click in the watch window once raised the backdrop over Form1 with it.
TEST_F(X11WindowsTest, AClickInTheWatchWindowLeavesForm1AboveTheBackdrop) {
  if (!XClient::CanFakeKeys()) GTEST_SKIP() << "no XTEST";
  Start({{1, kStory}});
  ASSERT_TRUE(Settles([&] { return AboveTheBackdrop(host_->Form1()); }));
  const QPoint inside = host_->DebugForm()->mapToGlobal(QPoint(240, 80));
  x_.Click(inside.x(), inside.y());
  QTest::qWait(300);  // the window manager restacks in its own time
  EXPECT_TRUE(Settles(
      [&] { return AboveTheBackdrop(host_->Form1()) && AboveTheBackdrop(host_->DebugForm()); }));
  ClickTheBackdrop(x_, *host_);
  QTest::qWait(300);
  EXPECT_TRUE(Settles([&] { return AboveTheBackdrop(host_->Form1()); })) << "after the backdrop";
}

TEST_F(X11WindowsTest, AClickOnTheBackdropLeavesTheChoiceInFront) {
  if (!XClient::CanFakeKeys()) GTEST_SKIP() << "no XTEST";
  bool checked = false;
  choice_answers_.push_back([&] {
    ClickTheBackdrop(x_, *host_);
    QTest::qWait(300);
    EXPECT_TRUE(Settles([&] {
      return AboveTheBackdrop(host_->SelectForm()) && host_->SelectForm()->isActiveWindow();
    }));
    checked = true;
    host_->SelectForm()->Pick(1);
    host_->SelectForm()->Command1().click();
  });
  Start({{1, kStory}});
  ClickNextPage();
  EXPECT_TRUE(checked);
  EXPECT_EQ(host_->Form1()->Msg().Caption(), "一頁三頁");
}

// --- the player as started by the reader ---

using tsuzuri::testing::ProcessOptions;
using tsuzuri::testing::ProcessResult;
using tsuzuri::testing::RunProcess;
using tsuzuri::testing::TempDir;

class X11StartZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
    if (!x_.Connected()) GTEST_SKIP() << "no X connection";
  }
  XClient x_;
};

// A zoom of 4 saved on a large screen, played on this one (1024 x 768): the
// main window and its frame fit it.
TEST_F(X11StartZoomTest, ASavedZoomTooLargeForTheScreenIsCutToOneThatFits) {
  TempDir home;
  home.Write(".config/tsuzuri/tsuzuri.ini", "[General]\nzoom=4\n");
  TempDir story;
  store::WriteRec(story.Path("msg.txt"), u"頁\\P終", 1);
  ProcessResult result;
  std::thread player([&] {
    result = RunProcess(
        {TSUZURI_DESKTOP_BINARY, "--no-audio", story.Path()},
        ProcessOptions{.env = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + home.Path(".config"),
                               "XDG_DATA_HOME=" + home.Path(".local/share"),
                               "XDG_PICTURES_DIR=" + home.Path("Pictures")},
                       .limit = std::chrono::seconds(30)});
  });
  uint32_t form1 = 0;
  for (int i = 0; i < 200 && form1 == 0; ++i) {
    std::vector<uint32_t> found = x_.FindWindows("tsuzuri", "   ");
    if (!found.empty()) form1 = found.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  XClient::Box box;
  if (form1) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // placed by then
    box = x_.Geometry(form1);
    x_.SendKey(form1, kKeysymQ, kControlMask);
  }
  player.join();
  ASSERT_NE(form1, 0u) << result.err;
  EXPECT_EQ(result.status, 0) << result.err;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(box.width, 434) << "1x is the largest whole zoom that fits 1024 x 768";
  EXPECT_TRUE(screen.contains(QRect(box.x, box.y, box.width, box.height)))
      << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
