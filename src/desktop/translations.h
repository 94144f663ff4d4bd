// SPDX-License-Identifier: MIT
#pragma once
// The desktop's words in the reader's language. They are written in
// Japanese; a translation (tsuzuri_<lang>.qm) replaces them when the
// locale asks for its language, and Japanese stays for every other one.
// The script's own error boxes are never translated.

#include <QString>

class QCoreApplication;
class QLocale;

namespace tsuzuri::desktop {

// <prefix>/share/tsuzuri/translations for a program in <prefix>/bin (or
// games/), else a build tree's <build>/share/tsuzuri/translations for
// programs two folders below <build>; empty when neither holds one.
QString TranslationsDir();

// Installs the translation for locale's languages, if one is there; the
// name of the file loaded, or empty when the desktop speaks Japanese.
QString InstallTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace tsuzuri::desktop
