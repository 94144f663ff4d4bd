// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "picture/picture_loader.h"
#include "support/story_folder.h"

namespace tsuzuri::picture {
namespace {

using ::testing::HasSubstr;
using tsuzuri::testing::StoryFolder;
using namespace std::string_literals;

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// A 16x12 picture: red but for a blue 8x8 block at the top left (JPEG
// keeps blocks of that size apart).
QImage Sample() {
  QImage image(16, 12, QImage::Format_RGB32);
  image.fill(kRed);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, kBlue);
  }
  return image;
}

std::string Saved(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, 100);
  return bytes.toStdString();
}

void Le16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Le32(std::string& out, uint32_t v) {
  Le16(out, v & 0xFFFF);
  Le16(out, v >> 16);
}

// A BMP header: file header and BITMAPINFOHEADER, then palette and bits.
std::string BmpHeader(int32_t width, int32_t height, int bits, int compression,
                      uint32_t palette_entries, uint32_t bits_size) {
  uint32_t offset = 14 + 40 + 4 * palette_entries;
  std::string out = "BM";
  Le32(out, offset + bits_size);
  Le32(out, 0);
  Le32(out, offset);
  Le32(out, 40);
  Le32(out, static_cast<uint32_t>(width));
  Le32(out, static_cast<uint32_t>(height));
  Le16(out, 1);
  Le16(out, bits);
  Le32(out, compression);
  Le32(out, bits_size);
  Le32(out, 2835);
  Le32(out, 2835);
  Le32(out, palette_entries);
  Le32(out, 0);
  return out;
}

// 4x2, 8 bits, run-length encoded (BI_RLE8), palette 0 blue, 1 red. Rows are
// stored bottom-up: the bottom row is four reds, the top row two blues then
// two reds.
std::string Rle8Bmp() {
  const std::string bits = "\x04\x01\x00\x00\x02\x00\x02\x01\x00\x00\x00\x01"s;
  std::string out = BmpHeader(4, 2, 8, 1, 2, static_cast<uint32_t>(bits.size()));
  out += "\xFF\x00\x00\x00"s;  // blue (B, G, R, 0)
  out += "\x00\x00\xFF\x00"s;  // red
  return out + bits;
}

// A GIF with a logical screen of width x height and one 1x1 frame per
// palette given: the first frame uses the global palette, later ones a
// local palette of their own. Each frame's pixel is colour index 0.
std::string Gif(uint16_t width, uint16_t height, std::vector<std::string> palettes) {
  std::string out = "GIF89a";
  Le16(out, width);
  Le16(out, height);
  out += "\x80\x00\x00"s;  // global palette of two colours
  out += palettes[0];
  for (size_t i = 0; i < palettes.size(); ++i) {
    out += "\x21\xF9\x04\x04\x0A\x00\x00\x00"s;  // 100 ms, keep the frame
    out += "\x2C\x00\x00\x00\x00\x01\x00\x01\x00"s;
    if (i == 0) {
      out += '\x00';
    } else {
      out += '\x80';
      out += palettes[i];
    }
    out += "\x02\x02\x44\x01\x00"s;  // LZW: one pixel of index 0
  }
  return out + "\x3B";
}

class PictureTest : public ::testing::Test {
 protected:
  StoryFolder folder_;
};

TEST_F(PictureTest, ReadsEachFormat) {
  folder_.Write("cg/title.bmp", Saved(Sample(), "BMP"));
  folder_.Write("cg/title.png", Saved(Sample(), "PNG"));
  folder_.Write("cg/title.jpg", Saved(Sample(), "JPEG"));
  folder_.Write("cg/misnamed.wmf", Saved(Sample(), "PNG"));  // read by its contents
  struct Case {
    const char16_t* name;
    bool exact;  // JPEG is lossy
  };
  for (const Case& c :
       {Case{u"cg/title.bmp", true}, Case{u"cg/title.png", true}, Case{u"cg/title.jpg", false}}) {
    Loaded loaded = LoadPicture(c.name);
    ASSERT_FALSE(loaded.error) << ToUtf8(c.name) << ": " << ToUtf8(*loaded.error);
    EXPECT_EQ(loaded.image.size(), QSize(16, 12));
    QColor corner = loaded.image.pixelColor(0, 0);
    QColor rest = loaded.image.pixelColor(15, 11);
    if (c.exact) {
      EXPECT_EQ(corner.rgb(), kBlue);
      EXPECT_EQ(rest.rgb(), kRed);
    } else {
      EXPECT_GT(corner.blue(), 128) << ToUtf8(c.name);
      EXPECT_GT(rest.red(), 128) << ToUtf8(c.name);
    }
  }
}

// The image-format plugins mapped into this process, by file name.
std::vector<std::string> MappedFormatPlugins() {
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const size_t at = line.find("/imageformats/");
    if (at == std::string::npos) continue;
    std::string name = line.substr(at + 14);
    if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
  }
  return found;
}

// A picture whose signature names its format loads Qt's own reader, or the
// one plugin of that format, not every plugin there is. The files are written
// by hand (Qt's writers load the plugins), and read in a fresh process, where
// no other test's plugins are mapped yet.
TEST_F(PictureTest, LoadsOnlyTheReaderOfThePicturesFormat) {
  folder_.Write("a.bmp", BmpHeader(2, 1, 24, 0, 0, 8) + "\xFF\x00\x00\x00\x00\xFF\x00\x00"s);
  folder_.Write("a.gif", Gif(1, 1, {"\x00\x00\xFF\x00\x00\x00"s}));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Loaded bmp = LoadPicture(u"a.bmp");
        const bool bmp_alone = MappedFormatPlugins().empty();
        Loaded gif = LoadPicture(u"a.gif");
        const std::vector<std::string> after_gif = MappedFormatPlugins();
        const bool gif_alone =
            after_gif.size() == 1 && after_gif[0].find("gif") != std::string::npos;
        const bool read = !bmp.error && bmp.image.pixel(0, 0) == kBlue &&
                          bmp.image.pixel(1, 0) == kRed && !gif.error;
        std::fprintf(stderr, "read %d, no plugin for BMP %d, GIF's alone %d\n", read, bmp_alone,
                     gif_alone);
        std::_Exit(read && bmp_alone && gif_alone ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PictureTest, ReadsRunLengthEncodedBmp) {
  folder_.Write("rle.bmp", Rle8Bmp());
  Loaded loaded = LoadPicture(u"rle.bmp");
  ASSERT_FALSE(loaded.error) << ToUtf8(*loaded.error);
  ASSERT_EQ(loaded.image.size(), QSize(4, 2));
  const QRgb top[] = {kBlue, kBlue, kRed, kRed};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(loaded.image.pixel(x, 0), top[x]) << x;
    EXPECT_EQ(loaded.image.pixel(x, 1), kRed) << x;
  }
}

TEST_F(PictureTest, ReadsTheFirstFrameOfAGif) {
  folder_.Write("anim.gif", Gif(1, 1, {"\x00\x00\xFF\x00\x00\x00"s, "\xFF\x00\x00\x00\x00\x00"s}));
  Loaded loaded = LoadPicture(u"anim.gif");
  ASSERT_FALSE(loaded.error) << ToUtf8(*loaded.error);
  ASSERT_EQ(loaded.image.size(), QSize(1, 1));
  EXPECT_EQ(loaded.image.pixel(0, 0), kBlue);
}

TEST_F(PictureTest, FindsNamesByTheWindowsRules) {
  folder_.Write("CG/Title.BMP", Saved(Sample(), "BMP"));
  QImage other = Sample();
  other.fill(kBlue);
  folder_.Write("cg/title.bmp", Saved(other, "BMP"));
  // Written as it is on disk: that file, though a case variant exists.
  EXPECT_EQ(LoadPicture(u"CG/Title.BMP").image.pixel(15, 11), kRed);
  EXPECT_EQ(LoadPicture(u"cg/title.bmp").image.pixel(15, 11), kBlue);
  // Only by the Windows rules: "\" separators and another letter case.
  for (const char16_t* name : {u"CG\\Title.BMP", u"Cg\\TITLE.bmp"}) {
    Loaded loaded = LoadPicture(name);
    EXPECT_FALSE(loaded.error) << ToUtf8(name);
    EXPECT_EQ(loaded.image.size(), QSize(16, 12)) << ToUtf8(name);
  }
}

TEST_F(PictureTest, AnEmptyNameGivesAnEmptyPicture) {
  Loaded loaded = LoadPicture(u"");
  EXPECT_FALSE(loaded.error);
  EXPECT_TRUE(loaded.image.isNull());
}

// Every failure names its reason, in Japanese, and gives no picture.
TEST_F(PictureTest, PicturesThatCannotBeLoaded) {
  std::string png = Saved(Sample(), "PNG");
  folder_.Write("damaged.png", png.substr(0, 8) + std::string(64, '\x5A'));
  folder_.Write("cut.png", png.substr(0, png.size() / 2));
  folder_.Write("text.bmp", "this is not a picture");
  folder_.Write("empty.png", "");
  folder_.Write("scene.wmf", "\xD7\xCD\xC6\x9A\x00\x00\x00\x00"s + std::string(30, '\0'));
  std::string emf = "\x01\x00\x00\x00"s + std::string(36, '\0') + " EMF" + std::string(40, '\0');
  folder_.Write("scene.dat", emf);
  folder_.Write("plain.EMF", "no signature here, only the extension");
  folder_.MakeFolder("folder.png");
  folder_.MakeFifo("pipe.png");
  // Headers that claim absurd sizes must fail before memory is taken.
  folder_.Write("huge.bmp", BmpHeader(16000, 16000, 24, 0, 0, 0) + std::string(64, '\0'));
  folder_.Write("absurd.bmp", BmpHeader(100000, 100000, 24, 0, 0, 0) + std::string(64, '\0'));
  folder_.Write("huge.gif", Gif(65535, 65535, {"\x00\x00\xFF\x00\x00\x00"s}));
  struct Case {
    const char16_t* name;
    const char* reason;
  };
  const Case cases[] = {
      {u"missing.png", "見つかりません"},
      {u"cg\\missing.png", "見つかりません"},
      {u"damaged.png", "壊れて"},
      {u"cut.png", "壊れて"},
      {u"text.bmp", "形式"},
      {u"empty.png", "空"},
      {u"scene.wmf", "WMF/EMF"},
      {u"scene.dat", "WMF/EMF"},
      {u"plain.EMF", "WMF/EMF"},
      {u"folder.png", "フォルダー"},
      {u"pipe.png", "通常のファイルではありません"},
      {u"..\\outside.png", "外"},
      {u"huge.bmp", "大きすぎます"},
      {u"absurd.bmp", ""},
      {u"huge.gif", ""},
  };
  rusage before;
  getrusage(RUSAGE_SELF, &before);
  for (const Case& c : cases) {
    Loaded loaded = LoadPicture(c.name);
    ASSERT_TRUE(loaded.error) << ToUtf8(c.name);
    EXPECT_THAT(ToUtf8(*loaded.error), HasSubstr(c.reason)) << ToUtf8(c.name);
    EXPECT_FALSE(loaded.error->empty());
    EXPECT_TRUE(loaded.image.isNull()) << ToUtf8(c.name);
  }
  rusage after;
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200 * 1024) << "kB taken by absurd headers";
}

}  // namespace
}  // namespace tsuzuri::picture
