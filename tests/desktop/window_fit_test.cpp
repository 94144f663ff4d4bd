// SPDX-License-Identifier: MIT
// The windows fit the screen: the zoom a reader starts at, from the screen
// and the saved zoom, and an open choice list laid out again at a new zoom.

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>

#include "desktop/choice_window.h"
#include "desktop/layout.h"
#include "desktop/start_zoom.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

struct StartCase {
  const char* name;
  ScreenArea area;  // device pixels, pixel ratio
  std::optional<double> saved;
  double zoom;
};

// Form1 is 434 x 398 at 1x, with 16 x 40 of frame around it.
const StartCase kStartCases[] = {
    {"FullHdNoSave", {1920, 1080, 1}, std::nullopt, 1},
    {"FourKNoSave", {3840, 2160, 1}, std::nullopt, 2},
    {"FourKTwiceDenseNoSave", {3840, 2160, 2}, std::nullopt, 1},
    {"LaptopNoSave", {1366, 768, 1}, std::nullopt, 1},
    {"SmallNoSave", {800, 600, 1}, std::nullopt, 1},
    {"FullHdSavedFour", {1920, 1080, 1}, 4.0, 2},
    {"FullHdTwiceDenseSavedFour", {1920, 1080, 2}, 4.0, 1},
    {"FourKSavedFour", {3840, 2160, 1}, 4.0, 4},
    {"FourKTwiceDenseSavedFour", {3840, 2160, 2}, 4.0, 2},
    {"LaptopSavedFour", {1366, 768, 1}, 4.0, 1},
    {"SmallSavedFour", {800, 600, 1}, 4.0, 1},
    {"FullHdSavedTwoAndAHalfFits", {1920, 1080, 1}, 2.5, 2.5},
    {"LaptopSavedOneAndAHalfFits", {1366, 768, 1}, 1.5, 1.5},
    {"LaptopSavedTwoAndAHalfIsCut", {1366, 768, 1}, 2.5, 1},
    {"TinySavedFourStaysAtOne", {640, 400, 1}, 4.0, 1},
    {"TinyNoSaveStaysAtOne", {640, 400, 1}, std::nullopt, 1},
};

class StartZoomTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartZoomTest, FitsTheScreenWithItsFrame) {
  const StartCase& c = GetParam();
  EXPECT_EQ(StartZoom(c.area, c.saved), c.zoom);
  // Whatever is chosen, Form1 and its frame fit the area.
  const FrameRoom frame;
  const double ratio = c.area.pixel_ratio;
  if (c.zoom > 1) {
    EXPECT_LE(434 * c.zoom + frame.width, c.area.width / ratio);
    EXPECT_LE(398 * c.zoom + frame.height, c.area.height / ratio);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, StartZoomTest, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the choice list at a new zoom ---

class ChoiceListZoomTest : public DesktopTest {
 protected:
  void TearDown() override { SetZoom(1.0); }
};

// Every row of the open list inside the list's view, in the list's font.
void ExpectEveryRowShown(QComboBox& list) {
  QAbstractItemView* view = list.view();
  ASSERT_TRUE(view->isVisible());
  EXPECT_EQ(view->font().pointSizeF(), list.font().pointSizeF());
  const QFontMetrics metrics(view->font());
  const QRect inside = view->viewport()->rect();
  for (int row = 0; row < list.count(); ++row) {
    const QRect item = view->visualRect(list.model()->index(row, 0));
    EXPECT_TRUE(inside.contains(item)) << "row " << row << " at " << item << " in " << inside;
    EXPECT_LE(metrics.horizontalAdvance(list.itemText(row)), item.width()) << "row " << row;
  }
}

TEST_F(ChoiceListZoomTest, AnOpenListIsLaidOutAgainAtEachZoom) {
  bool checked = false;
  choice_answers_.push_back([this, &checked] {
    QComboBox& list = host_->SelectForm()->SelectF();
    for (double zoom : {2.0, 1.5, 1.0}) {  // within the small screen of the HiDPI run
      SCOPED_TRACE(zoom);
      host_->SetZoom(zoom);
      QApplication::processEvents();
      ExpectEveryRowShown(list);
    }
    checked = true;
    host_->SelectForm()->Pick(0);
    host_->SelectForm()->Command1().click();
  });
  Start({{1, u"頁\\P\\?%北の森へ行く,%南の海へ行く,%東の山へ行く,%西の町へ行く@(a)@(b)@(c)@(d)@"}});
  ClickNextPage();
  EXPECT_TRUE(WaitFor([&checked] { return checked; }));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
