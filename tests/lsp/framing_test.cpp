// SPDX-License-Identifier: MIT
#include "lsp/framing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "lsp/text_position.h"

namespace tsuzuri::lsp {
namespace {

// Checks how messages are cut out of a byte stream and how paths and text positions are converted.
// ContentLength is tried on header text alone; FrameReader is then run on a real pipe, which
// PipeFixture opens, Put fills and CloseWriter ends. A reader carries what it has taken in from
// one Next call to the next, so each test keeps a single reader for its whole stream.
struct LengthCase {
  const char* headers;
  long long length;
};

// Every refusal gives -1, including a length too large for long long. The header's name matches in
// either case, and other headers may follow it.
TEST(Framing, ReadsContentLengthAndRefusesABadOne) {
  const LengthCase cases[] = {
      {"Content-Length: 12", 12},
      {"content-length:7\r\nContent-Type: application/vscode-jsonrpc", 7},
      {"Content-Type: x", -1},
      {"Content-Length: -3", -1},
      {"Content-Length: 12x", -1},
      {"Content-Length: ", -1},
      {"Content-Length: 99999999999999999999999", -1},
  };
  for (const LengthCase& c : cases) EXPECT_EQ(ContentLength(c.headers), c.length) << c.headers;
}

// A pipe whose write end the test fills and closes.
class PipeFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    // CloseWriter leaves -1 behind, so a descriptor it already closed is not closed again here.
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void Put(const std::string& bytes) {
    // Nothing reads while this writes, so the bytes must fit into the room left in the pipe or the
    // call blocks.
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriter() {
    ::close(fds_[1]);
    fds_[1] = -1;
  }
  int fds_[2] = {-1, -1};
};

TEST_F(PipeFixture, ReadsMessagesBackToBack) {
  Put("Content-Length: 2\r\n\r\n{}Content-Length: 4\r\n\r\nnull");
  FrameReader reader(fds_[0]);
  std::string body;
  ASSERT_EQ(reader.Next(-1, body), FrameStatus::kMessage);
  EXPECT_EQ(body, "{}");
  ASSERT_EQ(reader.Next(-1, body), FrameStatus::kMessage);
  EXPECT_EQ(body, "null");
  // With the writer still open an empty pipe is only a timeout; kClosed needs the write end shut.
  EXPECT_EQ(reader.Next(0, body), FrameStatus::kTimeout);
  CloseWriter();
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kClosed);
}

TEST_F(PipeFixture, DropsAHeaderWithoutLengthAndReadsOn) {
  Put("Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\n[]");
  FrameReader reader(fds_[0]);
  std::string body;
  // Only the bad header is dropped: reading resumes right after its blank line.
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kBadFrame);
  ASSERT_EQ(reader.Next(-1, body), FrameStatus::kMessage);
  EXPECT_EQ(body, "[]");
}

TEST_F(PipeFixture, DropsABodyLargerThanTheLimitUnread) {
  Put("Content-Length: " + std::to_string(kMaxBody + 1) + "\r\n\r\n");
  FrameReader reader(fds_[0]);
  std::string body;
  // No body was sent, so the refusal has to come from the header alone.
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kBadFrame);
  CloseWriter();
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kClosed);
}

TEST_F(PipeFixture, EndsAtAPipeClosedInTheMiddleOfAMessage) {
  // Ten bytes are promised and four arrive, so the part that came is not handed out as a message.
  Put("Content-Length: 10\r\n\r\n{\"a\"");
  CloseWriter();
  FrameReader reader(fds_[0]);
  std::string body;
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kClosed);
}

TEST_F(PipeFixture, DropsEndlessBytesThatNeverEndAHeader) {
  FrameReader reader(fds_[0]);
  std::string body;
  std::string junk(70 * 1024, 'x');
  // Sent in two parts because all 71680 bytes would overfill a default Linux pipe of 65536. The
  // first 60000 are still within what a header may take, so Next just times out; the rest brings
  // the refusal.
  Put(junk.substr(0, 60000));
  EXPECT_EQ(reader.Next(0, body), FrameStatus::kTimeout);
  Put(junk.substr(60000));
  EXPECT_EQ(reader.Next(-1, body), FrameStatus::kBadFrame);
}

struct UriCase {
  const char* path;
  const char* uri;
};

// Escapes stand for UTF-8 bytes, so 物 becomes the three escapes %E7%89%A9. A URI that is not a
// file's gives an empty path.
TEST(TextPosition, TurnsPathsIntoUrisAndBack) {
  const UriCase cases[] = {
      {"/a/story.src", "file:///a/story.src"},
      {"/a b/c#d.src", "file:///a%20b/c%23d.src"},
      {"/物語/s.src", "file:///%E7%89%A9%E8%AA%9E/s.src"},
  };
  for (const UriCase& c : cases) {
    EXPECT_EQ(UriFromPath(c.path), c.uri);
    EXPECT_EQ(PathFromUri(c.uri), c.path);
  }
  EXPECT_EQ(PathFromUri("untitled:Untitled-1"), "");
}

TEST(TextPosition, CountsUtf16UnitsBeyondTheBasicPlane) {
  std::string line = "a😀b";  // the emoji is two UTF-16 units and one character
  // The first two characters take 1 + 2 = 3 units, and 3 units lead back to 2 characters; in UTF-8
  // the same spot is 1 + 4 = 5 bytes in.
  EXPECT_EQ(Utf16Units(line, 2), 3);
  EXPECT_EQ(CharsAt(line, 3), 2);
  EXPECT_EQ(ByteOfChar(line, 2), 5u);
}

}  // namespace
}  // namespace tsuzuri::lsp
