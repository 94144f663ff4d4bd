// SPDX-License-Identifier: MIT
// The channels' device commands, the argument scanners and the picture.
#include <gtest/gtest.h>

#include "core/media/arg_scan.h"
#include "core/media/channel.h"
#include "core/media/picture.h"
#include "core/player_fixture.h"

namespace tsuzuri::testing {
namespace {

// Checks what the media code sends to its devices and how it splits a name from the text after it.
// PlayChannel works on a device and the last name of that channel, which the caller keeps between
// calls; this name decides whether a play must first stop and close the device. The list below is
// what a play sends when the channel has not been used. The player tests then run whole messages,
// to show that commands reach the right device and that names end at their slash.
const std::vector<std::string> kFirstPlay = {"MIDIPlay.FileName=bgm.mid", "MIDIPlay.Command=open",
                                             "MIDIPlay.From=0",           "MIDIPlay.MediaLength",
                                             "MIDIPlay.To=1234",          "MIDIPlay.Notify=1",
                                             "MIDIPlay.Command=play"};

// The head is taken by value, so constants such as kFirstPlay stay as they are and calls can be
// nested.
std::vector<std::string> Then(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

struct ChannelCase {
  const char* why;
  std::vector<std::pair<Text, int16_t>> calls;  // name, mode
  std::vector<std::string> device;
  // The name kept after the final call.
  Text last_name;
};

TEST(ChannelTest, DeviceCommandsInOrder) {
  const std::vector<std::string> kStopClose = {"MIDIPlay.Command=stop", "MIDIPlay.Command=close"};
  // Mode 0 plays, 1 pauses, 2 resumes and others send nothing, but the name is stored in each
  // case. That is why a lone pause or an unknown mode makes the next play send stop and close, and
  // why storing the sentinel makes it look like a first play.
  const ChannelCase cases[] = {
      {"first play opens without stop or close", {{u"bgm.mid", 0}}, kFirstPlay, u"bgm.mid"},
      {"a later play stops and closes first",
       {{u"bgm.mid", 0}, {u"bgm.mid", 0}},
       Then(kFirstPlay, Then(kStopClose, kFirstPlay)),
       u"bgm.mid"},
      {"pause and resume",
       {{u"bgm.mid", 0}, {u"", 1}, {u"x", 2}},
       Then(kFirstPlay, {"MIDIPlay.Command=pause", "MIDIPlay.Command=resume"}),
       u"x"},
      {"a pause before any play counts as use",
       {{u"", 1}, {u"bgm.mid", 0}},
       Then({"MIDIPlay.Command=pause"}, Then(kStopClose, kFirstPlay)),
       u"bgm.mid"},
      {"an unknown mode sends nothing but stores the name",
       {{u"odd", 3}, {u"bgm.mid", 0}},
       Then(kStopClose, kFirstPlay),
       u"bgm.mid"},
      {"the sentinel as a name skips stop and close",
       {{u"bgm.mid", 0}, {media::kUnusedChannel, 7}, {u"bgm.mid", 0}},
       Then(kFirstPlay, kFirstPlay),
       u"bgm.mid"},
  };
  for (const ChannelCase& c : cases) {
    std::vector<std::string> log;
    FakeDevice device("MIDIPlay", log);
    // The name starts as the sentinel for each case and is carried through the calls of that case.
    Text last = media::kUnusedChannel;
    for (const auto& [name, mode] : c.calls) media::PlayChannel(device, last, u"", name, mode);
    EXPECT_EQ(log, c.device) << c.why;
    EXPECT_EQ(U8(last), U8(c.last_name)) << c.why;
  }
}

TEST(ChannelTest, PathIsCGPathAndNameUnchanged) {
  std::vector<std::string> log;
  FakeDevice device("WavePlay", log);
  // The length read from the device must come back as the end position, To, at index 4 of the log.
  device.media_length = 77;
  Text last = media::kUnusedChannel;
  media::PlayChannel(device, last, u"snd/", u"ドア の音.wav", 0);
  // The path is put straight before the name, and the spaces are kept without quotes.
  EXPECT_EQ(log[0], "WavePlay.FileName=snd/ドア の音.wav");
  EXPECT_EQ(log[4], "WavePlay.To=77");
}

TEST_F(PlayerTest, MusicAndSoundKeepToTheirOwnDevices) {
  ASSERT_FALSE(Start(u"\\MPbgm.mid/\\WPse.wav/\\MS/\\WRx/"));
  // \MS pauses the music with an empty name, and \WR resumes the sound though it was not paused.
  // Neither shows up in the other device's calls.
  EXPECT_EQ(host_.CallsStartingWith("MIDIPlay"), Then(kFirstPlay, {"MIDIPlay.Command=pause"}));
  std::vector<std::string> wave = {"WavePlay.FileName=se.wav", "WavePlay.Command=open",
                                   "WavePlay.From=0",          "WavePlay.MediaLength",
                                   "WavePlay.To=1234",         "WavePlay.Notify=1",
                                   "WavePlay.Command=play",    "WavePlay.Command=resume"};
  EXPECT_EQ(host_.CallsStartingWith("WavePlay"), wave);
}

TEST_F(PlayerTest, UnknownModeLetterCallsNothing) {
  ASSERT_FALSE(Start(u"\\MXbgm.mid/\\Wpa/"));
  EXPECT_TRUE(host_.CallsStartingWith("MIDIPlay").empty());
  EXPECT_TRUE(host_.CallsStartingWith("WavePlay").empty());
  // Just the backslash and two letters are dropped, so the name and its slash end up on the page
  // as text. The letters are case-sensitive: \Wp is not \WP.
  EXPECT_EQ(U8(Page()), "bgm.mid/a/");
}

struct ArgCase {
  Text text;
  Text name;
  // Characters to step over: the name and one more for its slash. Without a slash the one is still
  // added, so "no slash", 8 long, gives 9, and a caller must allow for a position past the end.
  int32_t skip;
};

TEST(ArgScanTest, NameAndSkip) {
  const ArgCase cases[] = {
      {u"bgm.mid/rest", u"bgm.mid", 8},
      {u"/x", u"", 1},
      {u"", u"", 1},
      {u"森 の 絵.bmp/", u"森 の 絵.bmp", 10},
      {u"a/b/", u"a", 2},
      {u"no slash", u"no slash", 9},  // to the end of the text
  };
  for (const ArgCase& c : cases) {
    EXPECT_EQ(U8(media::ArgName(c.text)), U8(c.name)) << U8(c.text);
    EXPECT_EQ(media::ArgSkip(c.text), c.skip) << U8(c.text);
  }
}

TEST_F(PlayerTest, PictureIsLoadedFromCGPathAndName) {
  // The second command has nothing between its own slash and the closing one, so its name is empty
  // and it loads an empty path.
  ASSERT_FALSE(Start(u"\\/title.bmp/Hello\\//"));
  std::vector<std::string> expected = {"LoadPicture(title.bmp)", "LoadPicture()"};
  EXPECT_EQ(host_.CallsStartingWith("LoadPicture"), expected);
  EXPECT_EQ(U8(Page()), "Hello");
}

TEST_F(PlayerTest, PictureThatCannotBeLoadedEnds) {
  host_.picture_failures[u"gone.bmp"] = u"no such file";
  ASSERT_TRUE(Start(u"a\\/gone.bmp/b"));
  EXPECT_EQ(ended_.why, platform::ExitWhy::kError);
  EXPECT_EQ(ended_.code, 1);
  ASSERT_EQ(host_.message_boxes.size(), 1u);
  // The reason given by the host follows the quoted name after a carriage return.
  EXPECT_EQ(U8(host_.message_boxes[0]),
            U8(QuotedReport(media::kPictureLoadMessage, u"gone.bmp") + u"\rno such file"));
  // Text before the picture stays on the page, and the "b" after it is not reached.
  EXPECT_EQ(U8(Page()), "a");
}

}  // namespace
}  // namespace tsuzuri::testing
