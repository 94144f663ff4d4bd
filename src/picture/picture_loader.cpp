// SPDX-License-Identifier: MIT
#include "picture/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include "picture/picture_file.h"

namespace tsuzuri::picture {

namespace {

Loaded Failed(Text reason) { return {QImage(), std::move(reason)}; }

Text ReadReason(const QImageReader& reader) {
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
      return UnreadableFormatReason();
    case QImageReader::InvalidDataError:
      return u"画像のデータが壊れています。";
    default:
      return u"画像を読み込めません（" + FromUtf8(reader.errorString().toStdString()) + u"）。";
  }
}

Loaded Decode(const std::vector<uint8_t>& bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAllocationLimit(kAllocationLimitMb);
  if (!reader.canRead()) return Failed(UnreadableFormatReason());
  QSize size = reader.size();
  if (size.isValid() && TooLargeToDecode(size.width(), size.height(), kAllocationLimitMb)) {
    return Failed(TooLargeReason(size.width(), size.height()));
  }
  QImage image = reader.read();
  if (image.isNull()) return Failed(ReadReason(reader));
  return {std::move(image), std::nullopt};
}

}  // namespace

Loaded LoadPicture(const Text& path) {
  if (path.empty()) return {};
  PictureFile file = ReadPictureFile(path);
  if (file.error) return Failed(*file.error);
  Loaded loaded = Decode(file.bytes);
  // A metafile without a signature we know is still named by its extension.
  if (loaded.error && file.named_metafile) return Failed(MetafileReason());
  return loaded;
}

}  // namespace tsuzuri::picture
