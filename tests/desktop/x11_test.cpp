// SPDX-License-Identifier: MIT
// The windows on a real X server (tests/desktop/x11/run_on_xvfb.sh runs
// these under Xvfb, with openbox and with no window manager): the frame
// hints each window gives the window manager, and the watch window above
// the backdrop. Skipped on every other platform.

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "desktop/back_window.h"
#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop/window_hints.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

class X11Test : public DesktopTest {
 protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
  }
  static std::string WindowManager() {
    const char* wm = std::getenv("TSUZURI_X11_WM");
    return wm ? wm : "unknown";
  }
};

struct Hints {
  unsigned flags, functions, decorations;
  const char* type;
};

// Motif: functions move 4, close 32; decorations border 2, title 8.
TEST_F(X11Test, EachWindowTellsTheWindowManagerItsFrame) {
  std::map<std::string, Hints> seen;
  std::map<std::string, std::string> types;
  auto read = [&seen, &types](const char* name, QWidget& window) {
    MotifHints motif;
    EXPECT_TRUE(ReadMotifHints(window, motif)) << name;
    seen[name] = {motif.flags, motif.functions, motif.decorations, nullptr};
    types[name] = WindowTypeName(window);
  };
  choice_answers_.push_back([&read, this] {
    read("SelectForm", *host_->SelectForm());
    host_->SelectForm()->Pick(0);
    QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
  });
  Start({{1, u"\\=a\\P\\?%x@(y)@"}});
  ClickNextPage();
  ASSERT_EQ(host_->Form1()->Msg().Caption(), "ay");
  read("Form1", *host_->Form1());
  read("DebugForm", *host_->DebugForm());
  const struct {
    const char* name;
    Hints want;
  } cases[] = {
      {"Form1", {3, 4 | 32, 2 | 8, "_NET_WM_WINDOW_TYPE_NORMAL"}},
      {"SelectForm", {3, 4, 2 | 8, "_NET_WM_WINDOW_TYPE_DIALOG"}},
      {"DebugForm", {3, 4, 2, "_NET_WM_WINDOW_TYPE_UTILITY"}},
  };
  for (const auto& c : cases) {
    const Hints& got = seen[c.name];
    EXPECT_EQ(got.flags, c.want.flags) << c.name;
    EXPECT_EQ(got.functions, c.want.functions) << c.name;
    EXPECT_EQ(got.decorations, c.want.decorations) << c.name;
    EXPECT_EQ(types[c.name], c.want.type) << c.name;
  }
}

TEST_F(X11Test, WatchWindowOpenedOnTheFirstPageStaysAboveTheBackdrop) {
  Start({{1, u"\\=一\\P二\\P三"}});
  ASSERT_TRUE(WaitFor([this] { return host_->Form1()->Painted(); }));
  auto above = [this] {
    QCoreApplication::processEvents();
    QTest::qWait(100);  // the window manager restacks in its own time
    return StackIndex(*host_->DebugForm()) > StackIndex(*host_->Back01()) &&
           StackIndex(*host_->Form1()) > StackIndex(*host_->Back01());
  };
  ASSERT_GE(StackIndex(*host_->Back01()), 0);
  EXPECT_TRUE(WaitFor(above)) << "after start-up";
  // Coming to the backdrop brings the windows above it back.
  host_->Back01()->activateWindow();
  EXPECT_TRUE(WaitFor(above)) << "after the backdrop was activated";
  ClickNextPage();
  EXPECT_TRUE(WaitFor(above)) << "after a page";

  QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (const char* dir = std::getenv("TSUZURI_SCREENSHOT_DIR")) {
    screen.save(QDir(QString::fromLocal8Bit(dir))
                    .filePath(QString::fromStdString("x11_" + WindowManager() + ".png")));
  }
  // Inside the watch window, between its probes: its own grey, not the
  // backdrop's dark blue.
  const QPoint inside = host_->DebugForm()->mapToGlobal(QPoint(240, 80));
  EXPECT_NE(QColor(screen.pixel(inside * screen.devicePixelRatio())), QColor(0, 0, 128))
      << "the watch window is hidden at " << inside;
}

// What the X server shows of MSG, not what the widget would paint afresh.
QImage OnScreen(QWidget& widget) {
  const QPoint at = widget.mapToGlobal(QPoint(0, 0));
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
      .toImage();
}

// The page reached the screen anew after every turn (it once stayed on its
// first text while the windows were made native too early).
TEST_F(X11Test, EachPageReachesTheScreen) {
  Start({{1, u"いち\\Pに\\Cさん\\P"}});
  ASSERT_TRUE(WaitFor([this] { return host_->Form1()->Painted(); }));
  QTest::qWait(200);
  const QImage first = OnScreen(host_->Form1()->Msg());
  ClickNextPage();
  ASSERT_EQ(host_->Form1()->Msg().Caption(), "さん");
  QImage turned;
  auto changed = [&] {
    QTest::qWait(50);
    turned = OnScreen(host_->Form1()->Msg());
    return turned != first;
  };
  EXPECT_TRUE(WaitFor(changed)) << "the screen still shows the first page";
}

// Back-to-back choices before any page: the one choice window, shown again
// for each, must be activated each time (a hidden dialog shown again once got
// no activation from Qt, and the story waited for ever).
TEST_F(X11Test, EveryChoiceShownAgainIsActivated) {
  constexpr int kChoices = 5;
  int answered = 0;
  std::function<void()> answer = [&] {
    ++answered;
    host_->SelectForm()->Pick(0);
    QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
    if (answered < kChoices) choice_answers_.push_back(answer);
  };
  choice_answers_.push_back(answer);
  Start({{1, u"\\[1+AA]\\?%進む@(\\!AA?5,\\#2,\\#1,)@"}, {2, u"終\\P"}}, false);
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered == kChoices; }, 10000))
      << answered << " of " << kChoices << " choices were activated";
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
