// SPDX-License-Identifier: MIT
#include "desktop/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <filesystem>

#include "modules/module_path.h"
#include "reader/words.h"

namespace tsuzuri::desktop {

namespace {

// Finds the folder of compiled translations relative to the running program, loads the file that
// fits a locale, and makes it serve both Qt's own lookups and the reader's words. Without a folder
// or a fitting file nothing is installed and the caller gets an empty string.
constexpr char kBaseName[] = "tsuzuri";

bool HoldsTranslations(const std::filesystem::path& dir) {
  return !QDir(QString::fromStdString(dir.string()))
              .entryList({QStringLiteral("tsuzuri_*.qm")}, QDir::Files)
              .isEmpty();
}

std::string TranslatedWords(const char* context, const char* text) {
  return QCoreApplication::translate(context, text).toStdString();
}

}  // namespace

QString TranslationsDir() {
  const std::filesystem::path bin = modules::ExecutableDir();
  if (bin.empty()) return {};
  const std::filesystem::path share = std::filesystem::path("share") / "tsuzuri" / "translations";
  // From /opt/b/src/desktop this tries /opt/b/src/share/tsuzuri/translations, then
  // /opt/b/share/tsuzuri/translations; the first with a matching file wins.
  for (const std::filesystem::path& dir :
       {bin.parent_path() / share, bin.parent_path().parent_path() / share}) {
    if (HoldsTranslations(dir)) return QString::fromStdString(dir.string());
  }
  return {};
}

QString InstallTranslations(QCoreApplication& app, const QLocale& locale) {
  const QString dir = TranslationsDir();
  if (dir.isEmpty()) return {};
  // Owned by the application, so it lives as long as the windows it speaks in.
  auto* translator = new QTranslator(&app);
  if (!translator->load(locale, QString::fromLatin1(kBaseName), QStringLiteral("_"), dir)) {
    delete translator;
    return {};
  }
  app.installTranslator(translator);
  // Reached only after a successful load, so a failed one leaves the reader's words as they were.
  reader::SetWords(TranslatedWords);
  return translator->filePath();
}

}  // namespace tsuzuri::desktop
