// SPDX-License-Identifier: MIT
// Form1 and SelectForm on small screens: the centring formula where both
// fit, and the least move that keeps each window inside where they do not.

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "desktop/choice_window.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

// The frame's right edge on the screen's, however wide the frame.
constexpr int kAtRightEdge = -1;

struct Screen {
  const char* name;
  platform::Size twips;
  QPoint main;    // where Form1 stands
  QPoint choice;  // where SelectForm stands
};

// Wholly inside; a window taller than the screen keeps its title bar on it.
bool Inside(QRect frame, QRect area) {
  if (frame.height() > area.height())
    return frame.top() == area.top() &&
           Inside(frame.adjusted(0, 0, 0, area.height() - frame.height()), area);
  return area.contains(frame);
}

class PlacementTest : public DesktopTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(PlacementTest, KeepsEveryWindowInsideTheScreen) {
  screen_ = GetParam().twips;
  const QRect area(0, 0, screen_.width / 15, screen_.height / 15);
  QRect choice;
  choice_answers_.push_back([this, &choice] {
    choice = host_->SelectForm()->frameGeometry();
    host_->SelectForm()->Pick(0);
    QTest::mouseClick(&host_->SelectForm()->Command1(), Qt::LeftButton);
  });
  Start({{1, u"a\\P\\?%x@(y)@"}});
  ClickNextPage();
  ASSERT_EQ(host_->Form1()->Msg().Caption(), "ay") << "the choice was not answered";
  EXPECT_EQ(host_->Form1()->pos(), GetParam().main);
  QPoint expected = GetParam().choice;
  if (expected.x() == kAtRightEdge) expected.setX(area.right() + 1 - choice.width());
  EXPECT_EQ(choice.topLeft(), expected);
  for (QRect frame : {host_->Form1()->frameGeometry(), choice}) {
    EXPECT_TRUE(Inside(frame, area)) << frame;
  }
}

// Form1 is 434 x 398 pixels, SelectForm 242 x 291, 7 pixels right of it;
// the offscreen frames add a pixel or two on every side.
INSTANTIATE_TEST_SUITE_P(Screens, PlacementTest,
                         ::testing::Values(
                             // (12000 - 10140) / 2 = 930 twips: the formula's place, unchanged.
                             Screen{"Fits800x600", {12000, 9000}, {62, 101}, {503, 101}},
                             // The choice window's frame ends on the last column.
                             Screen{"JustFits700x600", {10500, 9000}, {12, 101}, {453, 101}},
                             // The formula gives -18 px; the choice window would end at 687.
                             Screen{"Narrow640x400", {9600, 6000}, {0, 0}, {kAtRightEdge, 0}},
                             Screen{"Low800x300", {12000, 4500}, {62, 0}, {503, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsuzuri::desktop::testing
