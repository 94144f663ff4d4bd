#include "picture/picture_loader.h"

#include <QImageReader>
#include <QString>

#include "core/store/lookup.h"

namespace tsuzuri::picture {

Loaded LoadPicture(const Text& path) {
  if (path.empty()) return {};
  std::string resolved = store::ResolveStoryPath(ToUtf8(path));
  QImageReader reader(QString::fromStdString(resolved));
  QImage image = reader.read();
  if (image.isNull()) {
    return {QImage(), FromUtf8(reader.errorString().toStdString())};
  }
  return {std::move(image), std::nullopt};
}

}  // namespace tsuzuri::picture
