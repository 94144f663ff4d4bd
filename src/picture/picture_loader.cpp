#include "picture/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>
#include <cstring>

#include "core/store/lookup.h"

namespace tsuzuri::picture {

namespace {

// Picture files larger than this are not read at all.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

constexpr char16_t kKinds[] = u"（読める形式は BMP、PNG、JPEG、GIF です）";

Loaded Failed(Text reason) { return {QImage(), std::move(reason)}; }

Text FileReason(const store::StoryFile& file) {
  switch (file.fault) {
    case store::FileFault::kMissing:
      return u"ファイルが見つかりません。";
    case store::FileFault::kFolder:
      return u"ファイルではなくフォルダーです。";
    case store::FileFault::kNotRegular:
      return u"通常のファイルではありません（FIFO やデバイスは読みません）。";
    case store::FileFault::kEscapes:
      return u"物語のフォルダーの外を指す名前です。";
    case store::FileFault::kTooLarge:
      return u"ファイルが大きすぎます。";
    default:
      return u"ファイルを読み込めません（" + FromUtf8(std::strerror(file.error_number)) + u"）。";
  }
}

bool HasSuffix(const std::string& name, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (name.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// Windows metafiles by their signatures: placeable WMF, plain WMF, EMF.
bool IsMetafile(const std::vector<uint8_t>& b) {
  auto at = [&](size_t i) { return i < b.size() ? b[i] : -1; };
  bool placeable = at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A;
  bool plain = (at(0) == 1 || at(0) == 2) && at(1) == 0 && at(2) == 9 && at(3) == 0;
  bool emf = at(0) == 1 && at(1) == 0 && at(2) == 0 && at(3) == 0 && at(40) == ' ' &&
             at(41) == 'E' && at(42) == 'M' && at(43) == 'F';
  return placeable || plain || emf;
}

bool TooLarge(QSize size) {
  int64_t bytes = int64_t{size.width()} * size.height() * 4;
  return bytes > (int64_t{kAllocationLimitMb} << 20);
}

Text SizeText(QSize size) { return DecimalText(size.width()) + u"×" + DecimalText(size.height()); }

Text ReadReason(const QImageReader& reader) {
  switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
      return Text(u"読めない形式の画像です") + kKinds + u"。";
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
  if (!reader.canRead()) return Failed(Text(u"読めない形式の画像です") + kKinds + u"。");
  QSize size = reader.size();
  if (size.isValid() && TooLarge(size)) {
    return Failed(u"画像が大きすぎます（" + SizeText(size) + u"）。");
  }
  QImage image = reader.read();
  if (image.isNull()) return Failed(ReadReason(reader));
  return {std::move(image), std::nullopt};
}

}  // namespace

Loaded LoadPicture(const Text& path) {
  if (path.empty()) return {};
  std::string name = ToUtf8(path);
  store::StoryFile file = store::ReadStoryFile(name, kMaxFileBytes);
  if (file.fault != store::FileFault::kNone) return Failed(FileReason(file));
  if (file.bytes.empty()) return Failed(u"ファイルが空です。");
  Text metafile = Text(u"WMF/EMF（Windows のメタファイル）は読めません") + kKinds + u"。";
  if (IsMetafile(file.bytes)) return Failed(metafile);
  Loaded loaded = Decode(file.bytes);
  // A metafile without a signature we know is still named by its extension.
  bool named_metafile = HasSuffix(name, ".wmf") || HasSuffix(name, ".emf");
  if (loaded.error && named_metafile) return Failed(metafile);
  return loaded;
}

}  // namespace tsuzuri::picture
