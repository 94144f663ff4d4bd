// SPDX-License-Identifier: MIT
#include "desktop/screenshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardPaths>

namespace tsuzuri::desktop {

// Saves a picture of a window under a name not yet in use. TakeScreenshot gets the folder here,
// makes it if needed and has ScreenshotFile choose the name. A relative XDG_PICTURES_DIR is
// ignored, as it would depend on the working folder.
QString PicturesFolder() {
  QString folder = qEnvironmentVariable("XDG_PICTURES_DIR");
  if (!folder.isEmpty() && !QDir::isRelativePath(folder)) return folder;
  folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return folder.isEmpty() ? QDir::homePath() + "/Pictures" : folder;
}

QString ScreenshotFile(const QString& folder, const QString& story) {
  const QString stem = QStringLiteral("%1/%2-%3")
                           .arg(folder, story.isEmpty() ? QStringLiteral("tsuzuri") : story,
                                QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
  QString file = stem + ".png";
  // Goes on to the first free name: with the plain one and -2 taken, it ends at -3.
  for (int n = 2; QFileInfo::exists(file); ++n) file = QStringLiteral("%1-%2.png").arg(stem).arg(n);
  return file;
}

std::optional<QString> TakeScreenshot(QWidget& window, const QString& story) {
  const QString folder = PicturesFolder();
  // Also succeeds when the folder is there already.
  if (!QDir().mkpath(folder)) return std::nullopt;
  const QString file = ScreenshotFile(folder, story);
  if (!window.grab().save(file, "PNG")) return std::nullopt;
  return file;
}

}  // namespace tsuzuri::desktop
