// SPDX-License-Identifier: MIT
// menu_probe: starts the player's windows on a one-page story in the
// language the environment asks for, as the player does, and prints what
// the reader meets: the right-click menu, the notes of a failed save, a
// missing save and settings that cannot be written, the F1 help box, and a
// script error's box. language_test.cpp runs it under each LANG.

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <map>

#include "core/shell/player.h"
#include "desktop/comforts.h"
#include "desktop/controls.h"
#include "desktop/main_window.h"
#include "desktop/qt_host.h"
#include "desktop/reader_note.h"
#include "desktop/translations.h"
#include "support/fake_device.h"
#include "support/memory_records.h"

namespace {

using namespace tsuzuri;

void Print(const char* what, const QString& text) {
  std::cout << what << ": " << QString(text).replace('\n', '|').toStdString() << '\n';
}

// The box is read and closed as soon as it opens, whichever window owns it.
void ReadNextBox(const char* what) {
  QTimer::singleShot(0, [what] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Print(what, box->windowTitle() + '|' + box->text());
      box->accept();
    }
  });
}

void PrintMenu(desktop::MainWindow& form1) {
  QTest::mouseClick(&form1.Msg(), Qt::RightButton);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return;
  QStringList entries;
  for (QAction* action : menu->actions()) entries << action->text();
  Print("menu", entries.join('|'));
  menu->close();
}

// The note a comfort's key leaves on the page.
void PrintNote(const char* what, desktop::MainWindow& form1, Qt::Key key) {
  QTest::keyClick(&form1.NextPage(), key);
  if (auto* note = form1.findChild<desktop::ReaderNote*>()) Print(what, note->text());
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir home;  // the settings never reach the user's folders
  setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", home.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  Print("translation", desktop::InstallTranslations(app, QLocale::system()));

  std::vector<std::string> log;
  testing::FakeDevice midi("MIDIPlay", log), wave("WavePlay", log);
  midi.media_length = wave.media_length = 0;
  // The second page holds a bad calculation: its box is the core's own text.
  testing::MemoryRecords records(std::map<int16_t, Text>{{1, u"頁\\P\\C前\\[5=%]後"}});
  desktop::HostOptions options;
  options.screen = platform::Size{12000, 9000};
  options.end = [](platform::ExitWhy, int) {};
  desktop::QtHost host(midi, wave, std::move(options));
  shell::Player player(host, records);
  host.SetPlayer(&player);
  host.Start();
  if (!QTest::qWaitFor([&host] { return host.Form1() && host.Form1()->isVisible(); }, 3000)) {
    return 1;
  }
  desktop::ComfortOptions comfort_options;
  comfort_options.story_path = (home.path() + "/msg.txt").toStdString();
  comfort_options.ctrl_held = [] { return false; };
  desktop::Comforts comforts(host, std::move(comfort_options));
  PrintMenu(*host.Form1());
  // No story file to save, no save to load, and a folder where the settings go.
  QDir(home.path()).mkpath(QStringLiteral("tsuzuri/tsuzuri.ini"));
  PrintNote("save", *host.Form1(), Qt::Key_F5);
  PrintNote("load", *host.Form1(), Qt::Key_F9);
  PrintNote("volume", *host.Form1(), Qt::Key_Equal);
  ReadNextBox("help");
  QTest::keyClick(&host.Form1()->NextPage(), Qt::Key_F1);
  ReadNextBox("error");
  QTest::mouseClick(&host.Form1()->NextPage(), Qt::LeftButton);
  return 0;
}
