// SPDX-License-Identifier: MIT
#include "desktop/fonts.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QStringList>
#include <cstdio>

namespace tsuzuri::desktop {

// The extern gives this const array external linkage, which it needs to be defined in another
// source file.
extern const char kFontAliases[];  // font_aliases.cpp, from packaging/fonts.conf

namespace {

void LoadFontAliases() {
  FcConfig* config = FcConfigGetCurrent();
  const auto* text = reinterpret_cast<const FcChar8*>(kFontAliases);
  // A failure is only reported: the Qt substitutes are still inserted afterwards.
  if (!config || !FcConfigParseAndLoadFromMemory(config, text, FcTrue)) {
    std::fprintf(stderr, "tsuzuri: the Japanese font aliases could not be loaded\n");
  }
}

}  // namespace

void UseGothicEverywhere() {
  QFont font = QApplication::font();
  font.setFamily(QString::fromUtf8(kGothicFamily));
  QApplication::setFont(font);
}

void InstallFontSubstitutes() {
  // The static's initialiser runs the loader once per process, however often this is called.
  static const bool loaded = (LoadFontAliases(), true);
  (void)loaded;
  QFont::insertSubstitutions(QString::fromUtf8(kGothicFamily),
                             {"MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP"});
}

QFont GothicBold(double point_size) {
  QFont font(QString::fromUtf8(kGothicFamily));
  font.setPointSizeF(point_size);
  font.setBold(true);
  // If none of the families is found, the hint steers Qt towards a fixed-pitch font.
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

}  // namespace tsuzuri::desktop
