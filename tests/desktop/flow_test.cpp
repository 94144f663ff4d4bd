// SPDX-License-Identifier: MIT
// The page flow, the trace box, start-up order, placement and the Unload
// order, played on the real windows.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "desktop/back_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/qt_text.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

class FlowTest : public DesktopTest {
 protected:
  QString Page() { return host_->Form1()->Msg().Caption(); }
  QString Pending() { return Find<QLineEdit>(host_->Form1(), "TBuf")->text(); }
};

TEST_F(FlowTest, NextPageRunsThePendingTextAndAppendsToThePage) {
  Start({{1, u"一\\P二\\N三\\P"}});
  EXPECT_EQ(Page(), QString::fromUtf8("一"));
  EXPECT_EQ(Pending(), QString::fromUtf8("二\\N三\\P"));
  EXPECT_TRUE(Find<QLineEdit>(host_->Form1(), "TBuf")->isVisibleTo(host_->Form1()));
  ClickNextPage();
  // A carriage return in the caption is drawn as a new line.
  EXPECT_EQ(Page(), QString::fromUtf8("一二\n三"));
  EXPECT_EQ(Pending(), QString());
  EXPECT_TRUE(host_->Form1()->NextPage().isVisible());
  ClickNextPage();  // the empty pending text changes nothing
  EXPECT_EQ(Page(), QString::fromUtf8("一二\n三"));
}

TEST_F(FlowTest, SpaceOnTheFocusedPageButtonTurnsThePageEveryTime) {
  Start({{1, u"1\\P2\\P3"}});
  for (const char* page : {"12", "123"}) {
    ASSERT_TRUE(host_->Form1()->NextPage().hasFocus()) << page;
    QTest::keyClick(&host_->Form1()->NextPage(), Qt::Key_Space);
    EXPECT_EQ(Page(), page);
  }
  // Keys never reach the pending text behind the picture.
  EXPECT_EQ(Find<QLineEdit>(host_->Form1(), "TBuf")->focusPolicy(), Qt::NoFocus);
}

TEST_F(FlowTest, NextPageIsHiddenWhileItsRunWaitsInTraceBoxes) {
  Start({{1, u"a\\P\\ﾃb\\Pc"}});
  ClickNextPage();
  // After the trace step (the text and an empty last line) and after b; the
  // page break shows none.
  EXPECT_EQ(boxes_,
            QStringList({QString::fromUtf8("\\ﾃb\\Pc\n"), QString::fromUtf8("\\ﾃb\\Pc\nb")}));
  EXPECT_EQ(next_page_at_box_, std::vector<bool>({false, false}));
  EXPECT_EQ(box_looks_, QStringList(2, "tsuzuri|no icon|OK"));
  EXPECT_TRUE(host_->Form1()->NextPage().isVisible());
  ClickNextPage();  // the next run starts untraced
  EXPECT_EQ(boxes_.size(), 2u);
}

TEST_F(FlowTest, FirstPageIsComposedBeforeAnyWindowShows) {
  Start({{1, u"\\ﾃx"}});
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_TRUE(boxes_before_main_[0]);
  EXPECT_TRUE(boxes_before_main_[1]);
  EXPECT_TRUE(host_->Form1()->isVisible());
  EXPECT_TRUE(host_->Back01()->isVisible());
  EXPECT_EQ(Page(), "x");
}

TEST_F(FlowTest, EndOnTheFirstPageEndsBeforeAnyWindowShows) {
  Start({{1, u"ab\\E"}}, false);
  ASSERT_TRUE(host_->Ended());
  EXPECT_EQ(log_, std::vector<std::string>({"end end 0"}));
  EXPECT_FALSE(host_->Form1()->isVisible());
  EXPECT_FALSE(host_->Back01()->isVisible());
}

TEST_F(FlowTest, ActivateCentresForm1WithRoomForTheChoiceWindowAndDisablesBack01) {
  Start({{1, u"abc"}});
  // (12000 - (6510 + 3630)) / 2 = 930 twips, (9000 - 5970) / 2 = 1515 twips.
  EXPECT_EQ(host_->Form1()->pos(), QPoint(62, 101));
  EXPECT_EQ(host_->MainPlace().left, 930);
  EXPECT_EQ(host_->MainPlace().top, 1515);
  EXPECT_FALSE(host_->Back01()->isEnabled());
  EXPECT_EQ(activations_, 1);
}

TEST_F(FlowTest, Form1DraggedAwayReturnsAtItsNextActivation) {
  Start({{1, u"a\\P\\ﾃb"}});
  host_->Form1()->move(5, 7);
  int before = activations_;
  ClickNextPage();  // the trace boxes are modal waits; Form1 is activated after each
  ASSERT_TRUE(WaitFor([&] { return activations_ > before; }));
  EXPECT_EQ(host_->Form1()->pos(), QPoint(62, 101));
}

TEST_F(FlowTest, ClosingForm1ClosesMusicThenSoundHidesBack01AndEnds) {
  Start({{1, u"abc"}});
  host_->Form1()->close();
  ASSERT_TRUE(host_->Ended());
  EXPECT_EQ(log_, std::vector<std::string>(
                      {"MIDIPlay.Command=close", "WavePlay.Command=CLOSE", "end close 0"}));
  EXPECT_FALSE(host_->Back01()->isVisible());
}

TEST_F(FlowTest, PictureThatCannotBeLoadedShowsItsBoxAndEnds) {
  Start({{1, u"a\\P\\/no_such_picture.bmp/"}});
  ClickNextPage();
  ASSERT_TRUE(host_->Ended());
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(log_.back(), "end error 1");
}

TEST_F(FlowTest, PictureShownAtItsOwnSizeAndClearedByAnEmptyName) {
  QImage picture(10, 6, QImage::Format_RGB32);
  picture.fill(Qt::green);
  // Pictures are looked up in the working folder, by the name as written.
  const QString path = QStringLiteral("tsuzuri_desktop_test.png");
  ASSERT_TRUE(picture.save(path));
  Text name = FromQString(path);
  Start({{1, u"\\/" + name + u"/a\\P\\//b"}});
  auto* main_cg = Find<PictureBox>(host_->Form1(), "MainCG");
  EXPECT_EQ(main_cg->Picture().size(), QSize(10, 6));
  QImage shot = main_cg->grab().toImage();
  const int dpr = qRound(shot.devicePixelRatio());  // 2 under QT_SCALE_FACTOR=2
  EXPECT_EQ(shot.pixelColor(QPoint(9, 5) * dpr), QColor(Qt::green));
  EXPECT_NE(shot.pixelColor(QPoint(10, 6) * dpr), QColor(Qt::green));  // unscaled, from the corner
  ClickNextPage();
  EXPECT_TRUE(main_cg->Picture().isNull());
  QFile::remove(path);
}

}  // namespace
}  // namespace tsuzuri::desktop::testing

namespace tsuzuri::desktop::testing {
namespace {

// A page that jumps to itself forever: the window stays closable, and no tick,
// input or activation reaches the player meanwhile.
TEST_F(FlowTest, RunawayPageLeavesForm1ClosableAndNothingElseGetsThrough) {
  Start({{1, u"\\=a\\P\\#2"}, {2, u"\\#2"}});
  auto* name_box = Find<QLineEdit>(host_->DebugForm(), "Text2_0");
  ASSERT_NE(name_box, nullptr);
  int activations = activations_;
  QTimer::singleShot(100, name_box, [name_box] { name_box->setText("3x"); });
  QTimer::singleShot(1500, host_->Form1(), [this] {
    QTest::keyClick(host_->Form1(), Qt::Key_Space);
    host_->Form1()->activateWindow();
  });
  QTimer::singleShot(2500, host_->Form1(), [this] { host_->Form1()->close(); });
  ClickNextPage();
  ASSERT_TRUE(host_->Ended());
  // The invalid name would have ended the program at a tick with an error.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(log_, std::vector<std::string>(
                      {"MIDIPlay.Command=close", "WavePlay.Command=CLOSE", "end close 0"}));
  EXPECT_EQ(activations_, activations);
}

}  // namespace
}  // namespace tsuzuri::desktop::testing

namespace tsuzuri::desktop::testing {
namespace {

// A first page that never stops would leave no window to close: after a
// while the windows show, and closing Form1 ends the program.
TEST_F(FlowTest, RunawayFirstPageShowsTheWindowsSoTheyCanBeClosed) {
  bool shown_while_running = false;
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [this, &shown_while_running] {
    shown_while_running = host_->Form1()->isVisible() && host_->Back01()->isVisible();
    host_->Form1()->close();
  });
  closer.start(2500);
  Start({{1, u"\\#1"}}, false);
  ASSERT_TRUE(host_->Ended());
  EXPECT_TRUE(shown_while_running);
  EXPECT_EQ(log_, std::vector<std::string>(
                      {"MIDIPlay.Command=close", "WavePlay.Command=CLOSE", "end close 0"}));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
