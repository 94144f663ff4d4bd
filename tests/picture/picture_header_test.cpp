// SPDX-License-Identifier: MIT
// The toolkit-free checks before a picture is decoded: the size each header
// states, and the refusals every player (the browser page too) gives from them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "picture/picture_header.h"
#include "support/story_folder.h"

namespace tsuzuri::picture {
namespace {

using namespace std::string_literals;
using tsuzuri::testing::StoryFolder;

// Builds PNG, GIF, BMP and JPEG headers byte by byte, reads their sizes with HeaderSize, and then
// writes such files to a story folder to see which of them ReadPictureFile refuses. PNG and JPEG
// numbers go in with the high byte first, GIF and BMP numbers with the low byte first. The files
// hold no real pixels, so an accepted one proves only that its header passed.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
// The casts keep the low 16 bits only: 640, which is 0x0280, gives the bytes 80 02.
std::string Le16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// The width lies at byte 16 and the height at byte 20, after the signature, the chunk length and
// IHDR. The checksum is left as zero, so the size must be readable without checking it. The s
// suffix keeps the zero bytes, which would end a plain literal.
std::string Png(uint32_t width, uint32_t height) {
  return "\x89PNG\r\n\x1A\n"s + Be32(13) + "IHDR" + Be32(width) + Be32(height) +
         "\x08\x06\x00\x00\x00"s + Be32(0);
}
std::string Gif(uint16_t width, uint16_t height) {
  return "GIF89a" + Le16(width) + Le16(height) + "\x00\x00\x00\x3B"s;
}
// A Windows BMP with a BITMAPINFOHEADER and no pixels.
std::string Bmp(int32_t width, int32_t height) {
  // File header and info header take 14 and 40 bytes, hence 54. The casts keep the bits of a
  // negative height, so -12 is stored as 0xFFFFFFF4.
  return "BM" + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(static_cast<uint32_t>(width)) +
         Le32(static_cast<uint32_t>(height)) + Le16(1) + Le16(24) + std::string(24, '\0');
}
// An OS/2 BMP: the 12-byte core header with 16-bit sizes.
std::string CoreBmp(uint16_t width, uint16_t height) {
  return "BM" + Le32(26) + Le32(0) + Le32(26) + Le32(12) + Le16(width) + Le16(height) + Le16(1) +
         Le16(24);
}
std::string Segment(char marker, const std::string& body) {
  // A JPEG segment's length counts its own two bytes but not the marker: the 14-byte body of kApp0
  // gives 16.
  const auto length = static_cast<uint32_t>(body.size() + 2);
  return "\xFF"s + marker + static_cast<char>(length >> 8) + static_cast<char>(length) + body;
}
// A frame header: precision, height, width, one component.
std::string Frame(char marker, uint16_t width, uint16_t height) {
  // Height comes before width here, unlike the other formats, so swapped values would show up in
  // the 640 by 480 cases.
  std::string body = "\x08"s + static_cast<char>(height >> 8) + static_cast<char>(height) +
                     static_cast<char>(width >> 8) + static_cast<char>(width) + "\x01\x01\x11\x00"s;
  return Segment(marker, body);
}
const std::string kSoi = "\xFF\xD8"s;
const std::string kApp0 = Segment('\xE0', "JFIF\0\x01\x02\0\0\x01\0\x01\0\0"s);
// A table whose bytes look like a frame header, as a careless scan would take it.
const std::string kTables = Segment('\xC4', "\x00"s + Be32(0x00FF00FF) + std::string(12, '\x01'));

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// An empty size means that the bytes state none, because they are cut short, malformed or no
// picture.
struct SizeCase {
  const char* what;
  std::string bytes;
  std::optional<PictureSize> size;
};

TEST(PictureHeader, ReadsTheSizeEachHeaderStates) {
  // Also the source of the damaged PNGs: its first 20 bytes end after the width, and bytes 12 to
  // 15 are the chunk type that one case turns into IDAT.
  const std::string png = Png(30000, 30000);
  const std::string jpeg = kSoi + kApp0 + kTables + Frame('\xC0', 640, 480) + "\xFF\xDA"s;
  // The most negative height has no positive 32-bit signed counterpart, so the expected 2147483648
  // needs an unsigned result. Restart markers and fill bytes have no length field; a reader that
  // took one after them would lose its place before the frame.
  const SizeCase cases[] = {
      {"PNG", Png(16, 12), PictureSize{16, 12}},
      {"PNG far too large", png, PictureSize{30000, 30000}},
      {"PNG with the largest sides a header holds", Png(0xFFFFFFFF, 0xFFFFFFFF),
       PictureSize{0xFFFFFFFF, 0xFFFFFFFF}},
      {"PNG cut inside IHDR", png.substr(0, 20), std::nullopt},
      {"PNG whose first chunk is not IHDR", png.substr(0, 12) + "IDAT" + png.substr(16),
       std::nullopt},
      {"PNG signature alone", png.substr(0, 8), std::nullopt},
      {"GIF logical screen", Gif(65535, 65535), PictureSize{65535, 65535}},
      {"GIF87a", "GIF87a" + Gif(3, 4).substr(6), PictureSize{3, 4}},
      {"GIF cut in its screen", Gif(1, 1).substr(0, 9), std::nullopt},
      {"BMP", Bmp(16, 12), PictureSize{16, 12}},
      {"BMP stored top-down", Bmp(16, -12), PictureSize{16, 12}},
      {"BMP with absurd sides", Bmp(100000, 100000), PictureSize{100000, 100000}},
      {"BMP with the most negative height", Bmp(1, INT32_MIN), PictureSize{1, 2147483648}},
      {"OS/2 BMP", CoreBmp(300, 200), PictureSize{300, 200}},
      {"BMP cut in its header", Bmp(16, 12).substr(0, 24), std::nullopt},
      {"JPEG: the frame after the tables", jpeg, PictureSize{640, 480}},
      {"progressive JPEG", kSoi + Frame('\xC2', 30000, 20000), PictureSize{30000, 20000}},
      {"JPEG with fill bytes before a marker", kSoi + "\xFF\xFF"s + Frame('\xC1', 8, 9),
       PictureSize{8, 9}},
      {"JPEG with restart markers before its frame",
       kSoi + "\xFF\xD0\xFF\xD7"s + Frame('\xC0', 5, 6), PictureSize{5, 6}},
      {"JPEG whose scan comes before any frame", kSoi + kApp0 + "\xFF\xDA\x00\x02"s, std::nullopt},
      {"JPEG cut inside its frame", (kSoi + Frame('\xC0', 640, 480)).substr(0, 9), std::nullopt},
      {"JPEG whose segment runs past the end", kSoi + "\xFF\xE1\xFF\xFF"s, std::nullopt},
      {"JPEG with a segment length below its own size",
       kSoi + "\xFF\xE1\x00\x01"s + Frame('\xC0', 1, 1), std::nullopt},
      {"JPEG with no marker after a segment", kSoi + kApp0 + "garbage", std::nullopt},
      {"no picture", "not a picture at all", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const SizeCase& c : cases) {
    std::optional<PictureSize> got = HeaderSize(Bytes(c.bytes));
    // Stops the test on a mismatch, so that c.size is known to hold a value when it is read below.
    ASSERT_EQ(got.has_value(), c.size.has_value()) << c.what;
    if (got) {
      EXPECT_EQ(got->width, c.size->width) << c.what;
      EXPECT_EQ(got->height, c.size->height) << c.what;
    }
  }
}

// No error means that the file is passed on for decoding.
struct RefusalCase {
  const char* name;
  std::string bytes;
  std::optional<std::u16string> error;
};

// A header that states a size too large to decode is refused before the
// picture reaches any decoder (the browser's included), in the words of the
// native players; one just within the limit passes on to its decoder.
TEST(PictureHeader, RefusesWhatIsTooLargeToDecodeBeforeDecoding) {
  StoryFolder folder;
  // The limit is on the product of the sides: 8192×8192 passes, one more row does not, and a row
  // of 4294967295 with height 0 passes too. The product has to be formed in 64 bits, since
  // 4294967295×4294967295 would wrap round to 1 in 32 bits and seem tiny.
  const RefusalCase cases[] = {
      {"huge.png", Png(30000, 30000), u"画像が大きすぎます（30000×30000）。"},
      {"huge.gif", Gif(65535, 65535), u"画像が大きすぎます（65535×65535）。"},
      {"huge.bmp", Bmp(16000, -16000), u"画像が大きすぎます（16000×16000）。"},
      {"huge.jpg", kSoi + Frame('\xC0', 30000, 30000), u"画像が大きすぎます（30000×30000）。"},
      {"limit.png", Png(8192, 8192), std::nullopt},
      {"over.png", Png(8192, 8193), u"画像が大きすぎます（8192×8193）。"},
      {"widest.png", Png(0xFFFFFFFF, 0xFFFFFFFF), u"画像が大きすぎます（4294967295×4294967295）。"},
      {"one_row.png", Png(0xFFFFFFFF, 1), u"画像が大きすぎます（4294967295×1）。"},
      {"empty_row.png", Png(0xFFFFFFFF, 0), std::nullopt},
      {"small.gif", Gif(16, 12), std::nullopt},
  };
  for (const RefusalCase& c : cases) {
    folder.Write(c.name, c.bytes);
    PictureFile file = ReadPictureFile(FromUtf8(c.name));
    EXPECT_EQ(file.error, c.error) << c.name;
    // A refused picture comes back without its bytes, so a caller has nothing to hand to a decoder
    // by mistake, and an accepted one has them.
    EXPECT_EQ(file.bytes.empty(), c.error.has_value()) << c.name;
  }
}

TEST(PictureHeader, AFolderIsSaidToBeAFolder) {
  StoryFolder folder;
  folder.MakeFolder("cg");
  // A folder exists but cannot be read as a picture, so it gets a message of its own.
  EXPECT_EQ(ReadPictureFile(u"cg").error, u"ファイルではなくフォルダーです。");
}

}  // namespace
}  // namespace tsuzuri::picture
