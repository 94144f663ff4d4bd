// SPDX-License-Identifier: MIT
// One QApplication for every desktop test. gtest_discover_tests runs this
// binary without the tests' environment, so it chooses offscreen itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "desktop/fonts.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Settings, saves and screenshots of the tests never reach the user's folders.
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR"}) {
    setenv(folder, (home.path() + '/' + folder).toLocal8Bit().constData(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  tsuzuri::desktop::InstallFontSubstitutes();
  return RUN_ALL_TESTS();
}
