// SPDX-License-Identifier: MIT
#include "script/event_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tsuzuri::script {
namespace {

// Pins down the JSON lines that report a run: how strings are escaped, the exact bytes of each
// event, the limit on total output and the words for why a run ended. The EventLog tests write to
// a string stream and compare it whole, so a change in key order, spacing or escaping fails them.
TEST(JsonStringTest, EscapesWhatJsonNeedsAndKeepsTheRest) {
  struct Case {
    const char16_t* text;
    const char* json;
  };
  const Case kCases[] = {
      {u"", R"("")"},
      {u"abc", R"("abc")"},
      {u"森を出た。", "\"森を出た。\""},
      {u"a\rb", R"("a\rb")"},
      {u"a\nb\tc", R"("a\nb\tc")"},
      {u"\b\f", R"("\b\f")"},
      {u"say \"hi\"", R"("say \"hi\"")"},
      {u"\\N\\#2", R"("\\N\\#2")"},
      {u"\x01\x1f", R"("\u0001\u001f")"},
      {u"\x7f/", "\"\x7f/\""},
      {u"ﾃ", "\"ﾃ\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
  // The length is given because a bare pointer would end the text at the zero character, leaving
  // only "a".
  EXPECT_EQ(JsonString(Text(u"a\0b", 3)), R"("a\u0000b")");
}

TEST(EventLogTest, WritesEachEventAsOneLineWithKeysInOrder) {
  std::ostringstream out;
  EventLog log(out);
  log.Refresh(u"森を出た。\r", u"\\#2");
  log.Box(u"エラー<\">");
  log.Choices({u"(1):北へ進む", u"(3):"});
  // An empty list is still an event, written with empty items.
  log.Choices({});
  log.Device(kSequencer, u"open", u"bgm.mid");
  log.Device(kWaveAudio, u"OPEN", u"a b.wav");
  // The file is passed here too, but only the open commands, in either case, write a "file" key.
  // The command word keeps the case it was given.
  log.Device(kSequencer, u"play", u"bgm.mid");
  log.Device(kWaveAudio, u"CLOSE", u"");
  log.Picture(u"cg/title.bmp");
  log.Watch();
  // Empty values keep their places, so a reader can go by position.
  log.Probes({u"SPACE", u"0", u"-12", u"ERROR!", u"", u"", u""});
  log.Exit(1, platform::ExitWhy::kError);
  EXPECT_EQ(out.str(),
            "{\"ev\":\"refresh\",\"page\":\"森を出た。\\r\",\"pending\":\"\\\\#2\"}\n"
            "{\"ev\":\"box\",\"text\":\"エラー<\\\">\"}\n"
            "{\"ev\":\"choices\",\"items\":[\"(1):北へ進む\",\"(3):\"]}\n"
            "{\"ev\":\"choices\",\"items\":[]}\n"
            "{\"ev\":\"device\",\"device\":\"sequencer\",\"cmd\":\"open\",\"file\":\"bgm.mid\"}\n"
            "{\"ev\":\"device\",\"device\":\"waveaudio\",\"cmd\":\"OPEN\",\"file\":\"a b.wav\"}\n"
            "{\"ev\":\"device\",\"device\":\"sequencer\",\"cmd\":\"play\"}\n"
            "{\"ev\":\"device\",\"device\":\"waveaudio\",\"cmd\":\"CLOSE\"}\n"
            "{\"ev\":\"picture\",\"file\":\"cg/title.bmp\"}\n"
            "{\"ev\":\"watch\"}\n"
            "{\"ev\":\"probes\",\"values\":[\"SPACE\",\"0\",\"-12\",\"ERROR!\",\"\",\"\",\"\"]}\n"
            "{\"ev\":\"exit\",\"code\":1,\"why\":\"error\"}\n");
}

TEST(EventLogTest, LinesGoOutWholeUpToTheBoundAndTheOnePastItEndsTheRun) {
  // Each "{"ev":"watch"}" line is 15 bytes with its newline.
  struct Case {
    uint64_t max_bytes;
    int lines;  // of five watch events, how many go out
    bool full;  // whether the log called on_full
  };
  const Case kCases[] = {
      {0, 5, false},   // no bound
      {75, 5, false},  // exactly five lines
      {74, 4, true},   // the fifth would pass it by one byte
      {15, 1, true},   // the first line only
      {14, 0, true},   // not even the first line
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.max_bytes);
    std::ostringstream out;
    EventLog log(out);
    int full = 0;
    // The callback only counts; the loop below does the stopping.
    log.BoundBytes(c.max_bytes, [&] { ++full; });
    // Under a bound of 74, four lines make 60 bytes and the fifth would make 75, so it is dropped
    // whole and on_full runs. The loop ends there, so a count above 1 would mean one event called
    // it twice.
    for (int i = 0; i < 5 && full == 0; ++i) log.Watch();
    std::string expected;
    for (int i = 0; i < c.lines; ++i) expected += "{\"ev\":\"watch\"}\n";
    EXPECT_EQ(out.str(), expected);
    // The dropped line must not be counted: BytesWritten stays at 60 in the 74 case.
    EXPECT_EQ(log.BytesWritten(), expected.size());
    EXPECT_EQ(full, c.full ? 1 : 0);
  }
}

TEST(EventLogTest, ExitWords) {
  EXPECT_EQ(ExitWhyWord(platform::ExitWhy::kEnd), "end");
  EXPECT_EQ(ExitWhyWord(platform::ExitWhy::kClose), "close");
  EXPECT_EQ(ExitWhyWord(platform::ExitWhy::kError), "error");
  EXPECT_EQ(ExitWhyWord(platform::ExitWhy::kEof), "eof");
}

}  // namespace
}  // namespace tsuzuri::script
