// SPDX-License-Identifier: MIT
#pragma once
// F12: a PNG of the main window in the reader's pictures folder.

#include <QString>
#include <QWidget>
#include <optional>

namespace tsuzuri::desktop {

// $XDG_PICTURES_DIR, else the desktop's pictures folder (~/Pictures).
QString PicturesFolder();

// story-yyyyMMdd-HHmmss.png there, with -2, -3... when one stands already.
QString ScreenshotFile(const QString& folder, const QString& story);

// Writes the window as it is drawn now; the file written, or nothing.
std::optional<QString> TakeScreenshot(QWidget& window, const QString& story);

}  // namespace tsuzuri::desktop
