// SPDX-License-Identifier: MIT
// The note that tells the reader why there is no music, without stopping the
// story: shown at once over the window, gone when clicked or by itself.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

#include "desktop/page_note.h"

namespace tsuzuri::desktop {
namespace {

TEST(PageNote, ShowsWithoutWaitingAndGoesWhenClicked) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  ShowPageNote(&window, SoundFontNote("SoundFont \"/x.sf2\": No such file or directory"));
  auto* note = window.findChild<QLabel*>("PageNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_EQ(note->text().toStdString(),
            "No MIDI music: SoundFont \"/x.sf2\": No such file or directory. Install "
            "timgm6mb-soundfont or start with --soundfont FILE.");
  EXPECT_LE(note->geometry().right(), window.width());
  QTest::mouseClick(note, Qt::LeftButton);
  QTest::qWait(0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.findChild<QLabel*>("PageNote"), nullptr);
}

TEST(PageNote, GoesByItself) {
  QWidget window;
  window.resize(400, 300);
  ShowPageNote(&window, "note", 50);
  ASSERT_NE(window.findChild<QLabel*>("PageNote"), nullptr);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return window.findChild<QLabel*>("PageNote") == nullptr; }, 5000));
}

}  // namespace
}  // namespace tsuzuri::desktop
