// SPDX-License-Identifier: MIT
#include "picture/picture_file.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/store/lookup.h"
#include "picture/picture_header.h"

namespace tsuzuri::picture {

namespace {

// Picture files larger than this are not read at all.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

// Ends both reasons about unreadable formats, so they list the same readable ones; each adds the
// full stop itself.
constexpr char16_t kKinds[] = u"（読める形式は BMP、PNG、JPEG、GIF です）";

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
    // Words any other fault from the system's error number. kNone would land here too, so
    // ReadPictureFile rules it out before calling.
    default:
      return u"ファイルを読み込めません（" + FromUtf8(std::strerror(file.error_number)) + u"）。";
  }
}

// suffix must be given in lower case: only the name's ASCII letters are folded, so a name ending
// in ".WMF" matches ".wmf".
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
  // Past the end this gives -1, which equals no byte, so a short file fails the tests below
  // without a separate length check.
  auto at = [&](size_t i) { return i < b.size() ? b[i] : -1; };
  bool placeable = at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A;
  bool plain = (at(0) == 1 || at(0) == 2) && at(1) == 0 && at(2) == 9 && at(3) == 0;
  bool emf = at(0) == 1 && at(1) == 0 && at(2) == 0 && at(3) == 0 && at(40) == ' ' &&
             at(41) == 'E' && at(42) == 'M' && at(43) == 'F';
  return placeable || plain || emf;
}

constexpr char16_t kEmptyReason[] = u"ファイルが空です。";
constexpr char kNoPicture[] = "not a picture: the story's players refuse this file\n";

struct Signature {
  const char* format;
  std::string_view magic;
};
// Order matters for GIF: SignatureOf stops at the first row of a format, so it gives "GIF87a" for
// a GIF89a file as well. Each length is taken up to the literal's terminating zero, so a signature
// listed this way cannot contain a zero byte.
constexpr Signature kSignatures[] = {
    {"bmp", "BM"},     {"png", "\x89PNG\r\n\x1A\n"}, {"jpeg", "\xFF\xD8\xFF"}, {"gif", "GIF87a"},
    {"gif", "GIF89a"},
};

// The first signature of a format SignedFormat names; empty for any other.
std::string_view SignatureOf(const std::string& format) {
  for (const Signature& s : kSignatures) {
    if (format == s.format) return s.magic;
  }
  return {};
}

bool StartsWith(const std::vector<uint8_t>& bytes, std::string_view magic) {
  // The size test must come first, as std::equal reads magic.size() bytes. The cast matters where
  // char is signed: '\x89' would be -119 there and never equal the byte 137.
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, uint8_t b) { return static_cast<uint8_t>(m) == b; });
}

// The shortest start of bytes, to a power of two, whose header still states
// size: a picture too large to decode is refused from that alone.
std::vector<uint8_t> HeaderOnly(const std::vector<uint8_t>& bytes, PictureSize size) {
  // Ends at the latest when n covers the whole file. A PNG states its size in bytes 16 to 23, so
  // its first 16 bytes give no size and 32 are kept.
  for (size_t n = 16;; n *= 2) {
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + std::min(n, bytes.size()));
    if (head.size() == bytes.size() || HeaderSize(head) == size) return head;
  }
}

}  // namespace

// The loader passes this name to Qt as the format to read, so the names in kSignatures must be
// ones Qt knows.
std::string SignedFormat(const std::vector<uint8_t>& bytes) {
  for (const Signature& s : kSignatures) {
    if (StartsWith(bytes, s.magic)) return s.format;
  }
  return {};
}

std::optional<std::vector<uint8_t>> RefusedStandIn(const std::vector<uint8_t>& bytes,
                                                   const Text& reason) {
  using Bytes = std::vector<uint8_t>;
  // Enough of a metafile for its signature, no more.
  constexpr size_t kMetafileHead = 44;
  if (reason == kEmptyReason) return Bytes{};
  if (IsMetafile(bytes))
    return Bytes(bytes.begin(), bytes.begin() + std::min(bytes.size(), kMetafileHead));
  if (reason == DamagedDataReason()) {
    // Only the signature is kept, so the file's kind can still be told but none of its data goes
    // along.
    std::string_view magic = SignatureOf(SignedFormat(bytes));
    return magic.empty() ? std::nullopt : std::optional<Bytes>(Bytes(magic.begin(), magic.end()));
  }
  std::optional<PictureSize> size = HeaderSize(bytes);
  // The reason is rebuilt from the header's size and compared as text, so it matches only when it
  // names this very width and height.
  if (size && reason == TooLargeReason(size->width, size->height)) return HeaderOnly(bytes, *size);
  // Refused by its name (.wmf, .emf) or its kind: a text no decoder reads.
  if (reason == UnreadableFormatReason() || reason == MetafileReason()) {
    std::string_view text = kNoPicture;
    return Bytes(text.begin(), text.end());
  }
  return std::nullopt;
}

Text UnreadableFormatReason() { return Text(u"読めない形式の画像です") + kKinds + u"。"; }

Text DamagedDataReason() { return u"画像のデータが壊れています。"; }

Text MetafileReason() {
  return Text(u"WMF/EMF（Windows のメタファイル）は読めません") + kKinds + u"。";
}

Text TooLargeReason(int64_t width, int64_t height) {
  return u"画像が大きすぎます（" + DecimalText(width) + u"×" + DecimalText(height) + u"）。";
}

// Counts four bytes a pixel: 256 MiB hold 67108864 pixels. 8192 × 8192 passes, because 67108864 /
// 8192 is 8192 and the width is not above it; 8193 × 8192 is too large.
bool TooLargeToDecode(int64_t width, int64_t height, int limit_mb) {
  // A size that is not positive is left for the decoder to judge, and a zero height never reaches
  // the division.
  if (width <= 0 || height <= 0) return false;
  // Divided, not multiplied: two sides of a header's 32 bits overflow a product.
  return width > ((int64_t{limit_mb} << 20) / 4) / height;
}

PictureFile ReadPictureFile(const Text& path) {
  std::string name = ToUtf8(path);
  PictureFile result;
  // Only recorded here: a file with such a name can still go to the decoder, and LoadPicture uses
  // the flag if decoding fails.
  result.named_metafile = HasSuffix(name, ".wmf") || HasSuffix(name, ".emf");
  store::StoryFile file = store::ReadStoryFile(name, kMaxFileBytes);
  // The first check that fails gives the reason, and bytes then stays empty. A file whose header
  // states no size passes, and the decoder decides.
  if (file.fault != store::FileFault::kNone) {
    result.error = FileReason(file);
  } else if (file.bytes.empty()) {
    result.error = kEmptyReason;
  } else if (IsMetafile(file.bytes)) {
    result.error = MetafileReason();
  } else if (std::optional<PictureSize> size = HeaderSize(file.bytes);
             size && TooLargeToDecode(size->width, size->height, kAllocationLimitMb)) {
    result.error = TooLargeReason(size->width, size->height);
  } else {
    result.bytes = std::move(file.bytes);
  }
  return result;
}

}  // namespace tsuzuri::picture
