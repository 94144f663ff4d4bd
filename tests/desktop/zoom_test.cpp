// SPDX-License-Identifier: MIT
// Zoom and full screen: every window, control and font at the reader's
// scale, placed by the same formula in scaled units.

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "core/shell/placement.h"
#include "desktop/controls.h"
#include "desktop/layout.h"
#include "desktop/main_window.h"
#include "desktop/watch_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

int Luma(QRgb pixel) {
  return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

class ZoomTest : public DesktopTest {
 protected:
  // A plain key event: QTest has no text for F11.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&host_->Form1()->NextPage(), &press);
  }
  QImage Shot() {
    QApplication::processEvents();
    return host_->Form1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(ZoomTest, TwiceTheZoomDrawsTheSameWindowTwiceAsLarge) {
  Start({{1, u"森を出ると、道は二つに分かれていた。\\NABCabc123\\P続き"}});
  const QImage one = Shot();
  host_->SetZoom(2);
  const QImage two = Shot();
  ASSERT_EQ(two.size(), one.size() * 2);
  EXPECT_EQ(host_->Form1()->Msg().font().pointSizeF(), 22.5);
  // Each 2 x 2 block of the larger picture, averaged, against its pixel:
  // only the edges of glyphs may differ, by their antialiasing.
  const QImage halved = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int differ = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      differ += std::abs(Luma(one.pixel(x, y)) - Luma(halved.pixel(x, y))) > 96;
  EXPECT_LT(differ, one.width() * one.height() / 100) << differ << " pixels differ";
  if (const char* dir = std::getenv("TSUZURI_SCREENSHOT_DIR")) {
    two.save(QString::fromLocal8Bit(dir) + "/form1_zoom2.png");
  }
}

TEST_F(ZoomTest, CtrlPlusMinusAndZeroStepTheZoomWithinOneToFour) {
  Start({{1, u"a\\Pb"}});
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    double zoom;
  } steps[] = {
      {Qt::Key_Plus, Qt::ControlModifier, 1.25},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1.5},
      {Qt::Key_Equal, Qt::ControlModifier, 1.75},
      {Qt::Key_Minus, Qt::ControlModifier, 1.5},
      {Qt::Key_0, Qt::ControlModifier, 1.0},
      {Qt::Key_Minus, Qt::ControlModifier, 1.0},  // no smaller than the design
  };
  for (const auto& step : steps) {
    Key(step.key, step.modifiers);
    EXPECT_EQ(Zoom(), step.zoom);
    EXPECT_EQ(host_->Form1()->size(), QSize(qRound(434 * step.zoom), qRound(398 * step.zoom)));
  }
  for (int i = 0; i < 20; ++i) Key(Qt::Key_Plus);
  EXPECT_EQ(Zoom(), 4.0);
  EXPECT_EQ(host_->Form1()->Msg().Caption(), "a");  // no key turned the page
}

struct FullScreenCase {
  const char* name;
  platform::Size screen;
  double zoom;
};

class FullScreenTest : public ZoomTest, public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, TakesTheLargestWholeZoomThatFitsAndGivesItBack) {
  screen_ = GetParam().screen;
  Start({{1, u"\\=a\\Pb"}});
  Key(Qt::Key_F11, Qt::NoModifier);
  EXPECT_EQ(Zoom(), GetParam().zoom);
  // Centred by the formula, in twips at the zoom.
  EXPECT_EQ(host_->Form1()->pos(), ToPixels(shell::MainPlaceOn(host_->ScreenSize())));
  const QRect screen(0, 0, screen_.width / 15, screen_.height / 15);
  EXPECT_TRUE(screen.contains(host_->Form1()->frameGeometry())) << host_->Form1()->frameGeometry();
  EXPECT_EQ(host_->DebugForm()->width(), qRound(792 * GetParam().zoom));
  Key(Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(Zoom(), 1.0);
  EXPECT_EQ(host_->Form1()->size(), QSize(434, 398));
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreenTest,
                         ::testing::Values(FullScreenCase{"At800x600", {12000, 9000}, 1},
                                           FullScreenCase{"At1920x1080", {28800, 16200}, 2},
                                           FullScreenCase{"At3840x2160", {57600, 32400}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsuzuri::desktop::testing
