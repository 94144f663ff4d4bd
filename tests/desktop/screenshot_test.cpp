// SPDX-License-Identifier: MIT
// Form1 with a known page, rendered as the reader sees it and checked at
// known pixels. The picture is left in TSUZURI_SCREENSHOT_DIR when set.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "desktop/controls.h"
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
  // In device pixels: on a HiDPI screen (QT_SCALE_FACTOR=2) each design
  // pixel is drawn as a block of them.
  const int dpr = qRound(shot.devicePixelRatio());
  ASSERT_EQ(shot.size(), QSize(434, 398) * dpr);
  auto at = [dpr](QPoint logical) { return logical * dpr; };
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
      {{8, 330}, qRgb(0, 0, 0), "frame outline, left edge"},
      {{200, 272}, qRgb(0, 0, 0), "frame outline, top edge"},
  };
  for (const Probe& probe : probes) {
    // The right strip ends with the last device pixel of its last column.
    QPoint device = probe.at.x() == 432 ? QPoint(433 * dpr - 1, probe.at.y() * dpr) : at(probe.at);
    EXPECT_EQ(shot.pixel(device), probe.colour) << probe.what << " at " << probe.at;
  }
  // MainCG covers the strips' last pixel column: what shows of the inner
  // ends is nearly black.
  for (QPoint inner : {QPoint(55, 100), QPoint(377, 100)}) {
    EXPECT_LT(qRed(shot.pixel(at(inner))), 16) << inner;
    EXPECT_EQ(qGreen(shot.pixel(at(inner))) + qBlue(shot.pixel(at(inner))), 0) << inner;
  }
  // The page text: dark pixels inside MSG's box, on both lines, none below.
  auto dark_in = [&shot, dpr](QRect logical) {
    const QRect box(logical.topLeft() * dpr, logical.size() * dpr);
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) dark += Luma(shot.pixel(x, y)) < 96;
    return dark;
  };
  EXPECT_GT(dark_in({16, 280, 401, 15}), 200 * dpr * dpr);  // 18 full-width characters
  EXPECT_GT(dark_in({16, 295, 100, 15}), 50 * dpr * dpr);   // second line: ABCabc123
  EXPECT_EQ(dark_in({16, 320, 401, 50}), 0);
}

TEST_F(ScreenshotTest, MessageAreaHoldsSevenLinesOneFontSizeApart) {
  // Seven lines of full-width characters, the seventh wrapping into an eighth.
  Start({{1,
          u"一行目\\N二行目\\N三行目\\N四行目\\N五行目\\N六行目\\N"
          u"七行目の文はここで長く続いて八行目へと折り返してしまう"}});
  // MSG alone: the page button, in front of its last pixels, is left out.
  QImage shot = host_->Form1()->Msg().grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const int dpr = qRound(shot.devicePixelRatio());
  ASSERT_EQ(shot.size(), QSize(401, 105) * dpr);
  if (const char* dir = std::getenv("TSUZURI_SCREENSHOT_DIR")) {
    shot.save(QDir(QString::fromLocal8Bit(dir)).filePath("msg_seven_lines.png"));
  }
  auto ink_in = [&shot, dpr](QRect logical) {
    const QRect box(logical.topLeft() * dpr, logical.size() * dpr);
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) ink += qAlpha(shot.pixel(x, y)) > 160;
    return ink;
  };
  // Each line's three characters inside its own 15-pixel band; the 7th
  // ends at MSG's lower edge and the 8th is not drawn into it.
  for (int line = 0; line < 7; ++line) {
    EXPECT_GT(ink_in({0, 15 * line + 1, 45, 13}), 40 * dpr * dpr) << "line " << line + 1;
    EXPECT_LT(ink_in({0, 15 * line, 45, 1}), 6 * dpr * dpr) << "gap above line " << line + 1;
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
