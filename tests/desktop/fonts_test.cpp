// SPDX-License-Identifier: MIT
// The fonts of the player: the Windows Japanese font names go to the installed
// Japanese gothic through the player's own fontconfig aliases (not only Qt's
// substitutes), and every widget, message boxes too, uses the page's family.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>

#include "desktop/fonts.h"

namespace tsuzuri::desktop {
namespace {

// Qt knows no substitute for these names: only fontconfig's aliases serve them.
TEST(FontAliases, WindowsGothicNamesMatchTheInstalledGothic) {
  InstallFontSubstitutes();
  const QString gothic = QFontInfo(QFont("IPAGothic")).family();
  ASSERT_EQ(gothic, "IPAGothic") << "fonts-ipafont-gothic is not installed";
  for (const char* name : {"MS Gothic", "ＭＳ ゴシック"}) {
    SCOPED_TRACE(name);
    QFont font(QString::fromUtf8(name));
    EXPECT_EQ(QFontInfo(font).family(), gothic);
  }
}

TEST(FontAliases, MessageBoxesUseThePageFamily) {
  const QFont before = QApplication::font();
  InstallFontSubstitutes();
  UseGothicEverywhere();
  QMessageBox box(QMessageBox::Critical, "t", "本文");
  EXPECT_EQ(QFontInfo(box.font()).family(), QFontInfo(GothicBold(11.25)).family());
  EXPECT_EQ(box.font().pointSizeF(), before.pointSizeF());
  QApplication::setFont(before);
}

}  // namespace
}  // namespace tsuzuri::desktop
