// Form1 with a known page, rendered as the reader sees it and checked at
// known pixels. The picture is left in TSUZURI_SCREENSHOT_DIR when set.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "desktop/main_window.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

int Luma(QRgb pixel) {
  return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

class ScreenshotTest : public DesktopTest {};

TEST_F(ScreenshotTest, Form1ShowsThePageOnTheWhiteFrameBetweenTheStrips) {
  Start({{1, u"森を出ると、道は二つに分かれていた。\\NABCabc123\\P続き"}});
  QImage shot = host_->Form1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(434, 398));
  if (const char* dir = std::getenv("TSUZURI_SCREENSHOT_DIR")) {
    shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("form1.png"));
  }
  struct Probe {
    QPoint at;
    QRgb colour;
    const char* what;
  };
  const Probe probes[] = {
      {{3, 300}, qRgb(0, 0, 128), "dark-blue background"},
      {{430, 380}, qRgb(0, 0, 128), "dark-blue background"},
      {{200, 256}, qRgb(128, 128, 0), "olive bar"},
      {{0, 100}, qRgb(255, 0, 0), "left strip, outer end"},
      {{432, 100}, qRgb(255, 0, 0), "right strip, outer end"},
      {{10, 275}, qRgb(255, 255, 255), "message frame"},
      {{8, 272}, qRgb(0, 0, 0), "frame outline"},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(shot.pixel(probe.at), probe.colour) << probe.what << " at " << probe.at;
  }
  // MainCG covers the strips' last pixel column: what shows of the inner
  // ends is nearly black.
  for (QPoint inner : {QPoint(55, 100), QPoint(377, 100)}) {
    EXPECT_LT(qRed(shot.pixel(inner)), 16) << inner;
    EXPECT_EQ(qGreen(shot.pixel(inner)) + qBlue(shot.pixel(inner)), 0) << inner;
  }
  // The page text: dark pixels inside MSG's box, on both lines, none below.
  auto dark_in = [&shot](QRect box) {
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) dark += Luma(shot.pixel(x, y)) < 96;
    return dark;
  };
  EXPECT_GT(dark_in({16, 280, 401, 15}), 200);  // first line: 18 full-width characters
  EXPECT_GT(dark_in({16, 295, 100, 15}), 50);   // second line: ABCabc123
  EXPECT_EQ(dark_in({16, 320, 401, 50}), 0);
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
