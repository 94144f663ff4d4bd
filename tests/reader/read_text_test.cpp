// SPDX-License-Identifier: MIT
#include "reader/read_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tsuzuri::reader {
namespace {

// Checks the keys that identify read pages and the byte form in which a ReadText is stored. A key
// depends on both the record number and the text. Pages are marked, serialised and parsed back
// under the same place, and parsing must refuse damaged bytes or those of another place.
TEST(ReadText, APageKeyIsItsRecordAndItsText) {
  EXPECT_EQ(KeyOfPage(3, u"森へ"), KeyOfPage(3, u"森へ"));
  EXPECT_NE(KeyOfPage(3, u"森へ"), KeyOfPage(4, u"森へ")) << "the same text in another record";
  EXPECT_NE(KeyOfPage(3, u"森へ"), KeyOfPage(3, u"森へ。")) << "a page that grew on";
  EXPECT_NE(KeyOfPage(-1, u""), KeyOfPage(1, u"")) << "records keep their sign apart";
}

TEST(ReadText, ReadsBackWhatItWrote) {
  ReadText read("/stories/森/msg.txt");
  for (int16_t record : {1, 2, 300, 32767, -5}) read.MarkRead(KeyOfPage(record, u"頁"));
  // Record 1 is marked a second time, so six calls must still count five pages.
  read.MarkRead(KeyOfPage(1, u"頁"));
  EXPECT_EQ(read.Count(), 5u);
  EXPECT_TRUE(read.Changed());
  // Serialising leaves the changed flag set; it is the separate call to Stored that clears it.
  const std::string bytes = read.Serialised();
  EXPECT_TRUE(read.Changed()) << "changed until stored";
  read.Stored();
  EXPECT_FALSE(read.Changed());
  read.MarkRead(KeyOfPage(1, u"頁"));
  EXPECT_FALSE(read.Changed()) << "a page read before is nothing new";
  auto back = ReadText::Parse(bytes, read.Place());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Count(), 5u);
  for (int16_t record : {1, 2, 300, 32767, -5}) EXPECT_TRUE(back->IsRead(KeyOfPage(record, u"頁")));
  EXPECT_FALSE(back->IsRead(KeyOfPage(3, u"頁")));
  EXPECT_FALSE(back->Changed());
  EXPECT_EQ(back->Serialised(), bytes) << "the same pages make the same bytes";

  ReadText empty("/s");
  EXPECT_TRUE(ReadText::Parse(empty.Serialised(), "/s").has_value());
}

TEST(ReadText, RefusesDamagedDataAndAnotherStorysData) {
  ReadText read("/stories/a/msg.txt");
  read.MarkRead(KeyOfPage(1, u"一"));
  read.MarkRead(KeyOfPage(2, u"二"));
  const std::string good = read.Serialised();
  std::string other_version = good;
  // The first '1' in the data is the version digit, since the header text before it holds no
  // other.
  other_version[other_version.find('1')] = '2';
  // The place is preceded by its length in a single byte, which suffices for the 18 characters
  // used here. The assertion below confirms this layout before the handmade cases rely on it.
  const std::string head =
      std::string("tsuzuri-read-text 1\n") + char(read.Place().size()) + read.Place();
  ASSERT_TRUE(good.starts_with(head));
  // Count 2, first key 5, then a difference of 0, which would give key 5 twice. The accepted twin
  // below has a difference of 1, giving keys 5 and 6. The explicit length 3 keeps the zero byte in
  // the string.
  const std::string zero_delta = head + std::string("\x02\x05\x00", 3);
  ASSERT_TRUE(ReadText::Parse(head + std::string("\x02\x05\x01", 3), read.Place()))
      << "well formed";
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"another program's file", "something else\n"},
      {"another version", other_version},
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes after the keys", good + 'x'},
      {"a key repeated", zero_delta},
      {"a count beyond the bytes", good.substr(0, good.size() - 10) + "\xff\xff\xff\x7f"},
  };
  for (const auto& [why, bytes] : cases) {
    EXPECT_FALSE(ReadText::Parse(bytes, read.Place()).has_value()) << why;
  }
  EXPECT_FALSE(ReadText::Parse(good, "/stories/b/msg.txt").has_value()) << "another story's";
}

}  // namespace
}  // namespace tsuzuri::reader
