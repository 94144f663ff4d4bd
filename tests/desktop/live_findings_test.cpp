// SPDX-License-Identifier: MIT
// The live preview's list of findings: beside the form, never over the page,
// every finding whole with its place, and a long list that scrolls.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <string>
#include <vector>

#include "desktop/live_findings.h"

namespace tsuzuri::desktop {
namespace {

// Checks where a window of a wanted size is put next to a form, and what the list in that window
// shows. The placement half is plain geometry: a table of rectangles goes through PlaceBeside with
// no window opened. The list half shows a real form, hands 120 made-up findings to LiveFindings
// and reads the list widget back. Both halves require that the form stays uncovered.
struct PlaceCase {
  const char* name;
  QRect form;
  QRect screen;
  QSize wanted;
  QRect expected;
};

TEST(LiveFindingsPlace, GoesWhereItCoversNothingOfTheForm) {
  const QRect screen(0, 0, 1920, 1080);
  const QSize wanted(440, 260);
  // The expected places keep 8 pixels off the form: its right edge at 100 + 640 = 740 gives 748,
  // and on the left 1200 - 8 - 440 = 752. In the last case the right side has 1920 - 1608 = 312
  // pixels and the left only 92, so the width shrinks from 440 to 312.
  const std::vector<PlaceCase> cases = {
      {"room on the right", QRect(100, 100, 640, 480), screen, wanted, QRect(748, 100, 440, 260)},
      {"the form at the right edge: to its left", QRect(1200, 100, 700, 480), screen, wanted,
       QRect(752, 100, 440, 260)},
      {"no room at either side: below", QRect(300, 100, 1400, 480), screen, wanted,
       QRect(300, 588, 440, 260)},
      {"at the bottom and wide: above", QRect(300, 600, 1400, 470), screen, wanted,
       QRect(300, 332, 440, 260)},
      {"room for part of it: the widest side, narrowed", QRect(100, 50, 1500, 1000), screen, wanted,
       QRect(1608, 50, 312, 260)},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    QRect placed = PlaceBeside(c.form, c.screen, c.wanted);
    EXPECT_EQ(placed, c.expected);
    EXPECT_FALSE(placed.intersects(c.form));
    EXPECT_TRUE(c.screen.contains(placed));
  }
}

kit::ReportItem Item(int n) {
  kit::ReportItem item;
  // Odd numbers are warnings and even ones errors, so findings 1 and 120 below cover both words.
  item.severity = n % 2 ? kit::Severity::kWarning : kit::Severity::kError;
  item.rule = "unknown-command";
  item.message = "finding " + std::to_string(n) +
                 ": a long message that takes more than one line of the list to say it all, "
                 "and ends here";
  item.file = "story.src";
  item.line = n;
  item.column = 3;
  item.record = n;
  return item;
}

TEST(LiveFindingsList, ShowsEveryFindingWholeWithItsPlaceAndScrolls) {
  QWidget form;
  form.setGeometry(40, 40, 320, 240);
  form.show();
  std::vector<kit::ReportItem> items;
  for (int n = 1; n <= 120; ++n) items.push_back(Item(n));
  LiveFindings findings(&form);
  findings.Show(false, items);
  // Gives the event loop time to lay the list out before its scroll range is read.
  QTest::qWait(10);
  QListWidget* list = findings.findChild<QListWidget*>("LiveFindingsList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 120);
  EXPECT_EQ(list->item(0)->text().toStdString(),
            "story.src:1:3: warning: " + Item(1).message + " [unknown-command]");
  EXPECT_TRUE(list->item(119)->text().startsWith("story.src:120:3: error: finding 120"));
  EXPECT_TRUE(list->wordWrap());
  EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
  EXPECT_FALSE(findings.frameGeometry().intersects(form.frameGeometry()));
}

}  // namespace
}  // namespace tsuzuri::desktop
