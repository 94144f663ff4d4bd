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
      return DamagedDataReason();
    default:
      return u"画像を読み込めません（" + FromUtf8(reader.errorString().toStdString()) + u"）。";
  }
}

// reader can read: its picture, or why not.
Loaded Read(QImageReader& reader) {
  reader.setAllocationLimit(kAllocationLimitMb);
  QSize size = reader.size();
  if (size.isValid() && TooLargeToDecode(size.width(), size.height(), kAllocationLimitMb)) {
    return Failed(TooLargeReason(size.width(), size.height()));
  }
  QImage image = reader.read();
  if (image.isNull()) return Failed(ReadReason(reader));
  return {std::move(image), std::nullopt};
}

Loaded Decode(const std::vector<uint8_t>& bytes) {
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  // Told the format, and told not to guess, Qt takes its own reader or the
  // one plugin of that name, where guessing loads every format plugin to ask
  // each whether it knows the data.
  const QByteArray format = QByteArray::fromStdString(SignedFormat(bytes));
  if (!format.isEmpty()) {
    QImageReader named(&buffer, format);
    named.setAutoDetectImageFormat(false);
    if (named.canRead()) return Read(named);
    buffer.seek(0);  // no reader of that name here: Qt guesses, as for any other file
  }
  QImageReader reader(&buffer);
  if (!reader.canRead()) return Failed(UnreadableFormatReason());
  return Read(reader);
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
