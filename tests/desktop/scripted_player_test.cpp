// SPDX-License-Identifier: MIT
// The desktop player run as a program with an action file: the actions that
// cannot apply end it with status 2 and a message naming the line, before
// anything else is done, as they do in tsuzuri-cli run.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/store/record_file.h"
#include "desktop_fixture.h"

namespace tsuzuri::desktop::testing {
namespace {

struct UsageCase {
  const char* name;
  const char* actions;
  const char* message;  // part of stderr
};

class ScriptedPlayerTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ScriptedPlayerTest, ActionThatCannotApplyEndsWithStatus2) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  store::WriteRec(QDir(dir.path()).filePath("msg.txt").toStdString(), u"一\\P二\\P三", 1);
  const QString actions = QDir(dir.path()).filePath("actions");
  QFile file(actions);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(GetParam().actions);
  file.close();

  QProcess player;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  player.setProcessEnvironment(env);
  player.start(TSUZURI_DESKTOP_BINARY,
               {"--no-audio", "--events", "-", "--actions", actions, dir.path()});
  ASSERT_TRUE(player.waitForFinished(20000));
  EXPECT_EQ(player.exitCode(), 2);
  QString err = QString::fromUtf8(player.readAllStandardError());
  EXPECT_TRUE(err.contains(QString::fromUtf8(GetParam().message))) << err.toStdString();
  // The page shown before the faulty action is in the transcript; no exit line.
  QString out = QString::fromUtf8(player.readAllStandardOutput());
  EXPECT_TRUE(out.startsWith("{\"ev\":\"refresh\"")) << out.toStdString();
  EXPECT_FALSE(out.contains("\"ev\":\"exit\"")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ScriptedPlayerTest,
    ::testing::Values(UsageCase{"ChooseWithoutChoiceWindow", "next\nchoose 1\n",
                                "line 2: the choice window is not open"},
                      UsageCase{"TypeBeforeTheWatchWindow", "type 0 AB\n",
                                "line 1: the watch window was never shown"},
                      UsageCase{"Malformed", "next\nfly\n", "line 2"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// A transcript that could not be written is no transcript: status 1, and why.
TEST(ScriptedPlayerEvents, AFailedWriteEndsWithStatus1) {
  struct Case {
    const char* events;
    const char* message;
  };
  const Case kCases[] = {
      {"/dev/full", "tsuzuri: cannot write /dev/full: No space left on device"},
      {"-", "tsuzuri: cannot write standard output: No space left on device"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  store::WriteRec(QDir(dir.path()).filePath("msg.txt").toStdString(), u"一\\P二\\E", 1);
  const QString actions = QDir(dir.path()).filePath("actions");
  QFile file(actions);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("next\n");
  file.close();
  for (const Case& c : kCases) {
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    player.setProcessEnvironment(env);
    player.setStandardOutputFile("/dev/full");
    player.start(TSUZURI_DESKTOP_BINARY,
                 {"--no-audio", "--events", c.events, "--actions", actions, dir.path()});
    ASSERT_TRUE(player.waitForFinished(20000));
    EXPECT_EQ(player.exitCode(), 1) << c.events;
    QString err = QString::fromUtf8(player.readAllStandardError());
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.message))) << err.toStdString();
  }
}

// Started from a menu there is no folder: the home folder has no msg.txt, so
// the demo plays; a folder that holds a story still plays its own.
TEST(ScriptedPlayerNoFolder, PlaysTheStoryHereElseTheDemo) {
  struct Case {
    bool story_here;
    const char* first_event;
  };
  const Case kCases[] = {
      {true, "{\"ev\":\"exit\",\"record\":1,\"code\":0,\"why\":\"end\"}"},
      {false, "{\"ev\":\"picture\",\"record\":1,\"file\":\"title.bmp\"}"},
  };
  for (const Case& c : kCases) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.story_here) {
      store::WriteRec(QDir(dir.path()).filePath("msg.txt").toStdString(), u"一\\E", 1);
    }
    const QString actions = QDir(dir.path()).filePath("actions");
    QFile file(actions);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    player.setProcessEnvironment(env);
    player.setWorkingDirectory(dir.path());
    player.start(TSUZURI_DESKTOP_BINARY, {"--no-audio", "--events", "-", "--actions", actions});
    ASSERT_TRUE(player.waitForFinished(20000));
    const QString err = QString::fromUtf8(player.readAllStandardError());
    EXPECT_EQ(player.exitCode(), 0) << err.toStdString();
    const QString out = QString::fromUtf8(player.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.first_event))) << out.toStdString();
    EXPECT_EQ(err.contains("playing the demo story"), !c.story_here) << err.toStdString();
  }
}

}  // namespace
}  // namespace tsuzuri::desktop::testing
