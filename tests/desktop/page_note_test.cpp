// SPDX-License-Identifier: MIT
// The note that tells the reader why there is no music, without stopping the
// story: shown at once over the window, gone when clicked or by itself.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

#include "desktop/layout.h"
#include "desktop/page_note.h"
#include "desktop/reader_note.h"
#include "desktop/zoom.h"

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
            "MIDI の音楽は鳴りません（SoundFont \"/x.sf2\": No such file or directory）。"
            "timgm6mb-soundfont を入れるか、--soundfont でファイルを指定して起動してください。");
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

// Notes too long for one line, as the player writes them.
const char* const kLongNotes[] = {
    "スクリーンショットを保存しました\n/home/reader/Pictures/とても長い名前のフォルダ/"
    "さらに奥のフォルダ/もっと奥のフォルダ",
    "/a/very/long/folder/path/without/any/space/in/it/that/is/wider/than/the/picture/itself.png",
    "セーブできませんでした（ディスクに空きがありません）。ほかのフォルダを空けてから、"
    "もう一度 F5 を押してください。それでもだめなら、ほかのディスクを使ってください。",
    "MIDI の音楽は鳴りません（SoundFont \"/usr/share/sounds/sf2/a-soundfont-with-a-long-name.sf2\""
    ": No such file or directory）。timgm6mb-soundfont を入れるか、--soundfont でファイルを"
    "指定して起動してください。",
};

// Within the picture, at every zoom: never past its left edge or any other.
TEST(PageNote, LongNotesStayInsideThePicture) {
  for (double zoom : {1.0, 2.0}) {
    SetZoom(zoom);
    QWidget form1;
    form1.resize(ToPixels(kMainClient.width, kMainClient.height));
    form1.show();
    const QRect picture = ToPixels(form1::kMainCG);
    ReaderNote reader(form1);
    for (const char* text : kLongNotes) {
      SCOPED_TRACE(std::string(text) + " at zoom " + std::to_string(zoom));
      reader.Show(QString::fromUtf8(text));
      EXPECT_TRUE(picture.contains(reader.geometry())) << "reader note";
      EXPECT_EQ(reader.text(), QString::fromUtf8(text));
      ShowPageNote(&form1, QString::fromUtf8(text), kPageNoteMs, picture);
      auto* note = form1.findChild<QLabel*>("PageNote");
      ASSERT_NE(note, nullptr);
      EXPECT_TRUE(picture.contains(note->geometry())) << "page note";
      delete note;
    }
  }
  SetZoom(1.0);
}

}  // namespace
}  // namespace tsuzuri::desktop
