// SPDX-License-Identifier: MIT
// tsuzuri --live story.src, driven as an author uses it: the reader reads on
// while the source is saved, each save restarting at the record being read.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

// Runs the player as a child process on a story source in a temporary folder and rewrites the
// story while it runs. Actions go in as lines on its standard input, events come back as lines on
// its standard output and gather in out_, and diagnostics are read from standard error at the end.
// The reload tests wait for the first event before saving again, so the first page comes from the
// old text. The player is declared after the folder, so it is destroyed, and its process ended,
// before the folder is removed.
class LivePreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    source_ = QDir(dir_.path()).filePath("story.src");
  }

  void Save(const char* text) {
    QFile file(source_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }

  void Start() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    player_.setProcessEnvironment(env);
    player_.start(TSUZURI_DESKTOP_BINARY,
                  {"--no-audio", "--live", source_, "--events", "-", "--actions", "-"});
    ASSERT_TRUE(player_.waitForStarted());
  }

  // The events' lines once there are at least count of them.
  QStringList Events(int count) {
    // Line ends are counted, so a half-received line does not satisfy the wait. After ten seconds
    // whatever has come is returned, and the caller's check of the size reports the shortfall.
    QElapsedTimer clock;
    clock.start();
    while (out_.count('\n') < count && clock.elapsed() < 10000) {
      player_.waitForReadyRead(100);
      out_ += QString::fromUtf8(player_.readAllStandardOutput());
    }
    return out_.split('\n', Qt::SkipEmptyParts);
  }

  void Act(const char* line) { player_.write(line); }

  QTemporaryDir dir_;
  QString source_;
  QProcess player_;
  QString out_;
};

TEST_F(LivePreviewTest, ASavedSourceRestartsAtTheRecordAndABrokenOneIsKeptOut) {
  Save("一頁目\\P\\#2\n二頁目\\P\\#3\n三頁目\\P\\E\n");
  Start();
  ASSERT_EQ(Events(1).size(), 1);

  Save("一頁目\\P\\#2\n改めた二頁目\\P\\#3\n三頁目\\P\\E\n");
  Act("next\n");
  // One action brings two events here, the restart at record 1 and the page turned after it, which
  // with the first page makes three.
  QStringList events = Events(3);
  ASSERT_EQ(events.size(), 3) << out_;
  // The restart shows record 1 anew, then the page button reads the new record 2.
  EXPECT_EQ(events[1], events[0]);
  EXPECT_TRUE(events[2].contains("\"record\":2,\"page\":\"一頁目改めた二頁目\"")) << events[2];

  Save("一頁目 {x\n");  // does not pack: the story read so far goes on
  // Only one more event is due, since a rejected save causes no restart.
  Act("next\n");
  events = Events(4);
  ASSERT_EQ(events.size(), 4) << out_;
  EXPECT_TRUE(events[3].contains("\"record\":3,\"page\":\"一頁目改めた二頁目三頁目\""))
      << events[3];
  Act("next\n");
  player_.closeWriteChannel();
  ASSERT_TRUE(player_.waitForFinished(10000));
  EXPECT_EQ(player_.exitCode(), 0);
  EXPECT_TRUE(Events(5).last().contains("\"why\":\"end\"")) << out_;
  QString err = QString::fromUtf8(player_.readAllStandardError());
  EXPECT_TRUE(err.contains("story.src:1:")) << err.toStdString();
}

TEST_F(LivePreviewTest, ASaveWithWarningsReloadsAndSaysThemWithTheirPlace) {
  Save("一頁目\\P\\#2\n二頁目\\P\\#3\n三頁目\\P\\E\n");
  Start();
  ASSERT_EQ(Events(1).size(), 1);
  Save("一頁目\\P\\#2\n警告の\\z二頁目\\P\\#3\n三頁目\\P\\E\n");
  Act("next\n");
  QStringList events = Events(3);
  ASSERT_EQ(events.size(), 3) << out_;
  EXPECT_TRUE(events[2].contains("\"record\":2")) << events[2];
  EXPECT_TRUE(events[2].contains("二頁目")) << events[2];
  player_.closeWriteChannel();
  ASSERT_TRUE(player_.waitForFinished(10000));
  QString err = QString::fromUtf8(player_.readAllStandardError());
  EXPECT_TRUE(err.contains("story.src:2:4: warning: \\z is not a command")) << err.toStdString();
  EXPECT_TRUE(err.contains("[unknown-command]")) << err.toStdString();
}

TEST_F(LivePreviewTest, ASavedChapterReloadsLikeTheSource) {
  Save("一頁目\\P\\#2\n@include ch.src\n");
  QFile chapter(QDir(dir_.path()).filePath("ch.src"));
  ASSERT_TRUE(chapter.open(QIODevice::WriteOnly | QIODevice::Truncate));
  chapter.write("二頁目\\P\\#3\n三頁目\\P\\E\n");
  chapter.close();
  Start();
  ASSERT_EQ(Events(1).size(), 1);
  // Only the chapter changes while story.src stays untouched, so the restart shows that included
  // files are followed too.
  ASSERT_TRUE(chapter.open(QIODevice::WriteOnly | QIODevice::Truncate));
  chapter.write("章を改めた二頁目\\P\\#3\n三頁目\\P\\E\n");
  chapter.close();
  Act("next\n");
  QStringList events = Events(3);
  ASSERT_EQ(events.size(), 3) << out_;
  EXPECT_EQ(events[1], events[0]);
  EXPECT_TRUE(events[2].contains("\"record\":2,\"page\":\"一頁目章を改めた二頁目\"")) << events[2];
  player_.closeWriteChannel();
  ASSERT_TRUE(player_.waitForFinished(10000));
}

TEST(LivePreview, NeedsASource) {
  QTemporaryDir dir;
  QProcess player;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  player.setProcessEnvironment(env);
  // A folder is given in place of a source file, and the player must stop by itself with status 2.
  player.start(TSUZURI_DESKTOP_BINARY, {"--no-audio", "--live", dir.path()});
  ASSERT_TRUE(player.waitForFinished(10000));
  EXPECT_EQ(player.exitCode(), 2);
  EXPECT_TRUE(QString::fromUtf8(player.readAllStandardError())
                  .startsWith("tsuzuri: --live needs a story source"));
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
