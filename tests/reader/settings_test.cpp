// SPDX-License-Identifier: MIT
#include "reader/settings.h"

#include <gtest/gtest.h>

namespace tsuzuri::reader {
namespace {

// Feeds short texts to ParseSettings and checks the values, sends a filled Settings through
// SettingsText and back, and checks the sound levels worked out from the volumes. Text that cannot
// be read raises no error: the value concerned keeps its default and the others are still taken.
TEST(Settings, ReadsEachValueAndBringsItIntoRange) {
  struct Case {
    const char* text;
    double zoom;
    int volume, music, sound;
    SkipScope skip;
  };
  using enum SkipScope;
  // Keys count at the top of the text or under [General], and not under [other]; all belongs to
  // [skip]. Numbers out of range go to the nearest end, so zoom=99 gives 4.0 and volume=-5 gives
  // 0. A number too large for a double is a failed read instead, so 1e400 gives the default 1.0
  // and not 4.0.
  const Case cases[] = {
      {"", 1.0, 100, 100, 100, kReadOnly},
      {"[General]\r\nzoom=2.5\r\nvolume=7\r\n", 2.5, 7, 100, 100, kReadOnly},
      {"zoom=nan\nvolume=seven\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom=99\nvolume=-5\nmusic_volume=140\nsound_volume=-1\n", 4.0, 0, 100, 0, kReadOnly},
      {"[other]\nzoom=2\nvolume=5\n", 1.0, 100, 100, 100, kReadOnly},
      {"music_volume=30\nsound_volume=60\n[skip]\nall=true\n", 1.0, 100, 30, 60, kAll},
      {"[skip]\nall=maybe\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom 2\n=\n[\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom=2\n", 2.0, 100, 100, 100, kReadOnly},
      {"zoom=1.333\n", 1.333, 100, 100, 100, kReadOnly},
      {"zoom=-2\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom=2.\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom=.5\n", 1.0, 100, 100, 100, kReadOnly},
      {"zoom=1e400\n", 1.0, 100, 100, 100, kReadOnly},
  };
  for (const Case& c : cases) {
    const Settings s = ParseSettings(c.text);
    EXPECT_DOUBLE_EQ(s.zoom, c.zoom) << c.text;
    EXPECT_EQ(s.volume, c.volume) << c.text;
    EXPECT_EQ(s.music_volume, c.music) << c.text;
    EXPECT_EQ(s.sound_volume, c.sound) << c.text;
    EXPECT_EQ(s.skip, c.skip) << c.text;
  }
}

TEST(Settings, WritesWhatItReads) {
  Settings s;
  s.zoom = 1.75;
  s.auto_delay = {900, 20};
  s.volume = 80;
  s.music_volume = 25;
  s.sound_volume = 75;
  s.muted = true;
  s.skip = SkipScope::kAll;
  s.recent = {"/a", "/b"};
  const Settings back = ParseSettings(SettingsText(s));
  EXPECT_EQ(back.zoom, s.zoom);
  EXPECT_EQ(back.auto_delay, s.auto_delay);
  EXPECT_EQ(back.volume, 80);
  EXPECT_EQ(back.music_volume, 25);
  EXPECT_EQ(back.sound_volume, 75);
  EXPECT_TRUE(back.muted);
  EXPECT_EQ(back.skip, SkipScope::kAll);
  EXPECT_EQ(back.recent, s.recent);
  // Writing what was read must give the same text again, so repeated loading and saving does not
  // drift.
  EXPECT_EQ(SettingsText(back), SettingsText(s));
}

TEST(Settings, MusicAndSoundLevelsAreEachTheirOwn) {
  Settings s;
  s.volume = 50;
  s.music_volume = 40;
  s.sound_volume = 100;
  // A level is the product of the overall volume and its own, as fractions: 0.5 times 0.4 is 0.2
  // for music, and 0.5 times 1.0 is 0.5 for sound.
  EXPECT_FLOAT_EQ(s.MusicLevel(), 0.2f);
  EXPECT_FLOAT_EQ(s.SoundLevel(), 0.5f);
  s.muted = true;
  EXPECT_EQ(s.MusicLevel(), 0.0f);
  EXPECT_EQ(s.SoundLevel(), 0.0f);
}

}  // namespace
}  // namespace tsuzuri::reader
