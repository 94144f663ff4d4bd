// SPDX-License-Identifier: MIT
// Draws the demo story's pictures and writes its music and sounds, so the
// repository holds no binary media: tsuzuri_make_media OUTDIR.
// Pictures are 321 x 241 pixels (the player's picture box), music is a
// Standard MIDI File of format 0, sounds are 8 kHz mono 8-bit WAV.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Builds each picture, tune and sound in memory as a byte string and has main write them out one
// after another. Scene functions paint a Canvas back to front, so later shapes hide earlier ones,
// and Bmp or Png then turns the finished pixels into a file image. Tunes go from a list of notes
// through Midi, and sounds from a list of samples through Wav. The byte helpers set the byte
// order: BMP, WAV and deflate block lengths are little-endian, PNG and MIDI fields big-endian.
// Stars and knock noise come from fixed seeds, so no outside randomness enters.
constexpr int kWidth = 321;
constexpr int kHeight = 241;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  uint8_t r, g, b;
};

// Clamping t lets callers pass ratios outside 0 to 1. The channel difference is taken as int, so
// it may be negative, and the result is cut to a whole number: 8 towards 40 at t = 0.5 gives 24.
Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto lerp = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(x + (y - x) * t); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

class Canvas {
 public:
  Canvas() : px_(kWidth * kHeight, Rgb{0, 0, 0}) {}

  // Points off the canvas are dropped, which lets shapes run past the edges without clipping of
  // their own.
  void Set(int x, int y, Rgb c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) px_[y * kWidth + x] = c;
  }
  // Unlike Set, this has no range check: x and y must lie on the canvas.
  Rgb Get(int x, int y) const { return px_[y * kWidth + x]; }

  void VerticalGradient(int y0, int y1, Rgb top, Rgb bottom) {
    for (int y = y0; y < y1; ++y) {
      // Dividing by one less than the row count gives the last row exactly the bottom colour: for
      // rows 0 to 169, row 169 yields 169/169 = 1. The max avoids dividing by zero when there is
      // one row.
      Rgb c = Mix(top, bottom, static_cast<double>(y - y0) / std::max(1, y1 - y0 - 1));
      for (int x = 0; x < kWidth; ++x) Set(x, y, c);
    }
  }
  // x1 and y1 are exclusive, so rectangles sharing an edge value meet without overlapping.
  void Rect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  // A triangle with its apex at (ax, ay) and its base on y = by.
  void Roof(int ax, int ay, int half, int by, Rgb c) {
    for (int y = ay; y <= by; ++y) {
      // The half-width grows linearly from 0 at the apex to half at by. Row by is itself painted,
      // unlike the last row of Rect, so a roof overlaps the first row of a wall starting there.
      int w = half * (y - ay) / std::max(1, by - ay);
      for (int x = ax - w; x <= ax + w; ++x) Set(x, y, c);
    }
  }
  void Disc(int cx, int cy, int r, Rgb c) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
  }
  // A wedge of light from (cx, cy) towards the given angle, fading out.
  void Beam(int cx, int cy, double angle, double spread, Rgb c) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        double a = std::atan2(y - cy, x - cx);
        double d = std::hypot(x - cx, y - cy);
        // The remainder folds the difference into -pi to pi, so a beam lying across the point
        // where atan2 jumps from pi to -pi stays whole.
        double off = std::fabs(std::remainder(a - angle, 2 * kPi));
        // The blend starts near 0.6 and falls to 0 at distance 340; beyond that the ratio is
        // negative and Mix clamps it to no change.
        if (off < spread && d > 4) Set(x, y, Mix(Get(x, y), c, 0.6 * (1 - d / 340.0)));
      }
  }
  void Stars(uint32_t seed, int count, int max_y) {
    for (int i = 0; i < count; ++i) {
      // Unsigned overflow wraps by definition, so a given seed repeats the same sky. Each star
      // takes two steps of the generator, one for x and one for y; max_y must be positive.
      seed = seed * 1664525u + 1013904223u;
      int x = static_cast<int>(seed % kWidth);
      seed = seed * 1664525u + 1013904223u;
      int y = static_cast<int>(seed % max_y);
      Set(x, y, Rgb{255, 255, 230});
    }
  }
  void Waves(int y0, Rgb sea, Rgb crest) {
    for (int y = y0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // The product of two sines exceeds 0.8 only in small patches, which become crests.
        // Elsewhere the sea darkens with depth: with y0 = 150 the bottom row is 90/300 = 30%
        // towards black.
        double w = std::sin(x * 0.12 + y * 0.9) * std::sin(y * 0.35);
        Set(x, y, w > 0.8 ? crest : Mix(sea, Rgb{0, 0, 0}, (y - y0) / 300.0));
      }
  }

  const std::vector<Rgb>& Pixels() const { return px_; }

 private:
  std::vector<Rgb> px_;
};

// Low byte first; bits above the lowest 16 are dropped.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
void Put32Be(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

bool WriteFile(const std::string& path, const std::string& data) {
  // Binary mode keeps bytes equal to a newline from being translated on platforms that do so. A
  // failed open leaves the stream failed, which the test after the write reports.
  std::ofstream out(path, std::ios::binary);
  out << data;
  if (!out) std::cerr << "tsuzuri_make_media: cannot write " << path << '\n';
  return static_cast<bool>(out);
}

// 24-bit uncompressed BMP, rows bottom-up and padded to four bytes.
std::string Bmp(const Canvas& canvas) {
  // Rounds 321 * 3 = 963 bytes up to 964, so each row ends with one padding byte.
  int row = (kWidth * 3 + 3) / 4 * 4;
  std::string s = "BM";
  Put32(s, 54 + row * kHeight);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, kWidth);
  // A positive height tells readers that the bottom row comes first, which the loop below must
  // match.
  Put32(s, kHeight);
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);
  Put32(s, row * kHeight);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = canvas.Get(x, y);
      s += static_cast<char>(c.b);
      s += static_cast<char>(c.g);
      s += static_cast<char>(c.r);
    }
    s.append(row - kWidth * 3, '\0');
  }
  return s;
}

uint32_t Crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    crc ^= b;
    // Bitwise reflected CRC-32: the subtraction gives an all-ones mask when the low bit is set and
    // zero otherwise, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The length counts the body alone, while the checksum covers type and body.
void PngChunk(std::string& png, const std::string& type, const std::string& body) {
  Put32Be(png, static_cast<uint32_t>(body.size()));
  png += type + body;
  Put32Be(png, Crc32(type + body));
}

// PNG with its image data in stored (uncompressed) deflate blocks.
std::string Png(const Canvas& canvas) {
  std::string raw;
  for (int y = 0; y < kHeight; ++y) {
    // Each PNG row starts with a filter byte; 0 means the pixels follow unfiltered.
    raw += '\0';
    for (int x = 0; x < kWidth; ++x) {
      Rgb c = canvas.Get(x, y);
      raw += static_cast<char>(c.r);
      raw += static_cast<char>(c.g);
      raw += static_cast<char>(c.b);
    }
  }
  std::string z = "\x78\x01";
  // A stored block's length is a 16-bit field, hence the 65535 limit. The 241 * 964 = 232324 raw
  // bytes take four blocks, the last of 35719 bytes.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    // The low bit marks the final block. The remaining header bits are zero: a stored block, with
    // padding up to the byte boundary.
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    Put16(z, static_cast<uint32_t>(n));
    // Deflate requires the length's ones' complement after it as a check.
    Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z.append(raw, at, n);
  }
  // Adler-32, which ends a zlib stream, is taken over the raw rows and not over the block headers.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32Be(z, (b << 16) | a);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32Be(header, kWidth);
  Put32Be(header, kHeight);
  // The explicit length keeps the zero bytes, at which a plain literal conversion would stop.
  header += std::string("\x08\x02\x00\x00\x00", 5);
  PngChunk(png, "IHDR", header);
  PngChunk(png, "IDAT", z);
  PngChunk(png, "IEND", "");
  return png;
}

// x is the centre line and base the row just below the wall. The lantern and roof stand on top of
// height, adding 22 rows.
void Lighthouse(Canvas& c, int x, int base, int height, bool lit) {
  c.Rect(x - 9, base - height, x + 9, base, Rgb{235, 230, 220});
  for (int band = base - height + 14; band < base; band += 22) {
    c.Rect(x - 9, band, x + 9, band + 8, Rgb{190, 40, 40});
  }
  c.Rect(x - 7, base - height - 12, x + 7, base - height,
         lit ? Rgb{255, 240, 150} : Rgb{90, 90, 80});
  c.Roof(x, base - height - 22, 9, base - height - 12, Rgb{60, 40, 40});
}

Canvas Title() {
  Canvas c;
  c.VerticalGradient(0, 170, Rgb{8, 12, 40}, Rgb{40, 50, 110});
  c.Stars(7, 90, 150);
  c.Waves(170, Rgb{20, 40, 90}, Rgb{120, 150, 200});
  c.Rect(200, 150, 321, 172, Rgb{25, 25, 30});
  // Drawn before the lighthouse, so the tower covers the beam's origin at the top of the lantern.
  c.Beam(250, 78, -2.6, 0.10, Rgb{255, 250, 200});
  Lighthouse(c, 250, 152, 62, true);
  c.Disc(60, 40, 14, Rgb{250, 245, 210});
  return c;
}

Canvas Harbor() {
  Canvas c;
  c.VerticalGradient(0, 150, Rgb{250, 160, 90}, Rgb{120, 70, 110});
  c.Disc(160, 150, 30, Rgb{255, 210, 120});
  // Waves repaints every row from 150 down, which hides the lower half of the sun centred on that
  // row.
  c.Waves(150, Rgb{70, 60, 110}, Rgb{255, 190, 130});
  c.Rect(0, 175, 130, 241, Rgb{60, 50, 50});
  for (int i = 0; i < 4; ++i) {
    int x = 8 + i * 30;
    c.Rect(x, 145, x + 24, 175, Rgb{110, 80, 70});
    c.Roof(x + 12, 132, 15, 145, Rgb{70, 40, 40});
    c.Rect(x + 9, 155, x + 15, 162, Rgb{255, 220, 120});
  }
  c.Rect(250, 138, 321, 152, Rgb{50, 40, 50});
  Lighthouse(c, 290, 140, 46, false);
  return c;
}

Canvas Tower() {
  Canvas c;
  c.VerticalGradient(0, 241, Rgb{60, 60, 100}, Rgb{30, 30, 50});
  c.Rect(110, 40, 210, 241, Rgb{225, 220, 205});
  c.Rect(140, 130, 180, 241, Rgb{90, 60, 40});
  // Inset by four pixels at the sides and top, so the darker rectangle beneath remains as a door
  // frame.
  c.Rect(144, 134, 176, 241, Rgb{120, 80, 50});
  c.Disc(170, 190, 3, Rgb{200, 170, 60});
  c.Rect(110, 60, 210, 75, Rgb{190, 40, 40});
  return c;
}

Canvas Diner() {
  Canvas c;
  c.VerticalGradient(0, 241, Rgb{120, 80, 50}, Rgb{70, 45, 30});
  c.Rect(0, 150, 321, 170, Rgb{150, 100, 60});
  c.Rect(0, 170, 321, 241, Rgb{90, 60, 40});
  for (int i = 0; i < 3; ++i) c.Disc(60 + i * 100, 30, 10, Rgb{255, 220, 140});
  c.Disc(230, 105, 22, Rgb{230, 200, 170});
  c.Rect(205, 127, 255, 150, Rgb{80, 90, 140});
  c.Disc(110, 147, 12, Rgb{240, 240, 235});
  return c;
}

Canvas Lamp() {
  Canvas c;
  c.VerticalGradient(0, 241, Rgb{15, 20, 50}, Rgb{40, 45, 80});
  c.Stars(11, 60, 120);
  c.Disc(160, 90, 60, Rgb{255, 245, 190});
  c.Disc(160, 90, 42, Rgb{255, 255, 235});
  c.Rect(70, 180, 250, 195, Rgb{110, 70, 40});
  c.Rect(150, 170, 185, 180, Rgb{245, 240, 225});
  return c;
}

// ---- music ----

void PutVarLen(std::string& s, uint32_t v) {
  // Five groups of seven bits hold any 32-bit value. They are gathered lowest first and written in
  // reverse, with the high bit set on all but the last: 480 becomes 0x83 0x60.
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v != 0);
  while (n-- > 0) s += static_cast<char>(bytes[n] | (n > 0 ? 0x80 : 0));
}

struct Note {
  int pitch;  // 0: a rest
  int beats;  // in eighths
};

// Format 0, 240 ticks to the quarter note, one channel with the given program.
std::string Midi(const std::vector<Note>& melody, int program, int tempo_us) {
  std::string track;
  PutVarLen(track, 0);
  track += std::string("\xFF\x51\x03", 3);
  track += static_cast<char>((tempo_us >> 16) & 0xFF);
  track += static_cast<char>((tempo_us >> 8) & 0xFF);
  track += static_cast<char>(tempo_us & 0xFF);
  PutVarLen(track, 0);
  track += '\xC0';
  track += static_cast<char>(program);
  // Rests write no event; their ticks build up here and become the delay before the next note. In
  // Theme the rest of two eighths puts 240 ticks before the following note.
  uint32_t wait = 0;
  for (const Note& n : melody) {
    // An eighth is half of the 240-tick quarter, so a note of 4 lasts 480 ticks.
    uint32_t len = 120u * n.beats;
    if (n.pitch == 0) {
      wait += len;
      continue;
    }
    PutVarLen(track, wait);
    track += '\x90';
    track += static_cast<char>(n.pitch);
    track += '\x60';
    PutVarLen(track, len);
    track += '\x80';
    track += static_cast<char>(n.pitch);
    track += '\x40';
    wait = 0;
  }
  // A rest at the end of the melody survives as the delay before the end-of-track event.
  PutVarLen(track, wait);
  track += std::string("\xFF\x2F\x00", 3);
  std::string s = "MThd";
  Put32Be(s, 6);
  s += std::string("\x00\x00\x00\x01\x00\xF0", 6);
  s += "MTrk";
  Put32Be(s, static_cast<uint32_t>(track.size()));
  return s + track;
}

std::string Theme() {
  // A pentatonic air on the music box.
  std::vector<Note> m = {{69, 2}, {72, 2}, {74, 4}, {76, 2}, {74, 2}, {72, 4}, {69, 2},
                         {67, 2}, {69, 8}, {0, 2},  {72, 2}, {74, 2}, {76, 4}, {79, 2},
                         {76, 2}, {74, 4}, {72, 2}, {74, 2}, {69, 8}};
  // 600000 microseconds per quarter note is 100 quarters a minute; Night's 750000 makes 80.
  return Midi(m, 10, 600000);
}

std::string Night() {
  std::vector<Note> m = {{57, 4}, {64, 4}, {69, 8}, {67, 4}, {64, 4},
                         {62, 8}, {60, 4}, {62, 4}, {64, 8}, {57, 16}};
  return Midi(m, 89, 750000);
}

// ---- sounds ----

std::string Wav(const std::vector<double>& samples) {
  constexpr int kRate = 8000;
  std::string data;
  for (double v : samples) {
    // Eight-bit WAV samples are unsigned with silence at 128, so -1 maps to 1 and 1 to 255. Louder
    // input is clipped instead of wrapping round.
    data += static_cast<char>(static_cast<uint8_t>(std::clamp(128.0 + 127.0 * v, 0.0, 255.0)));
  }
  std::string s = "RIFF";
  // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
  Put32(s, static_cast<uint32_t>(36 + data.size()));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, 1);
  Put32(s, kRate);
  Put32(s, kRate);
  Put16(s, 1);
  Put16(s, 8);
  s += "data";
  Put32(s, static_cast<uint32_t>(data.size()));
  return s + data;
}

std::vector<double> Knock() {
  std::vector<double> out;
  // Set once outside the loop, so the noise differs from knock to knock.
  uint32_t seed = 5;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 1600; ++i) {
      seed = seed * 1664525u + 1013904223u;
      double noise = ((seed >> 16) & 0xFF) / 128.0 - 1.0;
      // Falls by a factor of e every 120 samples (15 ms), so each knock has died away well before
      // its 1600 samples (0.2 s) end.
      double env = std::exp(-i / 120.0);
      out.push_back(env * (0.6 * std::sin(2 * kPi * 110 * i / 8000.0) + 0.3 * noise));
    }
  }
  return out;
}

std::vector<double> Bell() {
  std::vector<double> out;
  for (int i = 0; i < 8000; ++i) {
    double t = i / 8000.0;
    // One second of two tones in the ratio 2:3. The decay leaves about 2% of the level at the end,
    // and the weights sum to 0.8, below clipping.
    out.push_back(std::exp(-t * 4) *
                  (0.5 * std::sin(2 * kPi * 1320 * t) + 0.3 * std::sin(2 * kPi * 1980 * t)));
  }
  return out;
}

std::vector<double> Door() {
  std::vector<double> out;
  for (int i = 0; i < 9600; ++i) {
    double t = i / 8000.0;
    double f = 180 + 90 * std::sin(2 * kPi * 1.5 * t);
    // The last factor stays at 1 until a third of a second before the end, then falls to 0 at 1.2
    // s, avoiding a click. The 1.2 must match 9600 samples at 8000 a second.
    out.push_back(0.4 * std::sin(2 * kPi * f * t) * std::min(1.0, (1.2 - t) * 3));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tsuzuri_make_media OUTDIR\n";
    return 2;
  }
  std::string dir = std::string(argv[1]) + "/";
  // The chain stops at the first failed write, so later files are neither built nor written, while
  // earlier ones stay. The directory must already exist, as opening a stream does not create it.
  bool ok =
      WriteFile(dir + "title.bmp", Bmp(Title())) && WriteFile(dir + "harbor.bmp", Bmp(Harbor())) &&
      WriteFile(dir + "tower.bmp", Bmp(Tower())) && WriteFile(dir + "diner.bmp", Bmp(Diner())) &&
      WriteFile(dir + "lamp.png", Png(Lamp())) && WriteFile(dir + "theme.mid", Theme()) &&
      WriteFile(dir + "night.mid", Night()) && WriteFile(dir + "knock.wav", Wav(Knock())) &&
      WriteFile(dir + "bell.wav", Wav(Bell())) && WriteFile(dir + "door.wav", Wav(Door()));
  return ok ? 0 : 1;
}
