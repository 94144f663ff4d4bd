// SPDX-License-Identifier: MIT
#include "desktop/thumbnail.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>

namespace tsuzuri::desktop {

std::string Thumbnail(QWidget& window) {
  // In logical pixels, so a zoomed or high-density window keeps its proportions.
  const QSize size = window.size() / 2;
  const QImage image = window.grab()
                           .toImage()
                           .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_RGB888);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A low compression level: a thumbnail is written at every choice.
  if (!image.save(&buffer, "PNG", 80)) return {};
  return png.toStdString();
}

}  // namespace tsuzuri::desktop
