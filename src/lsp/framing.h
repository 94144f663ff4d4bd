// SPDX-License-Identifier: MIT
#pragma once
// The protocol's framing over a pipe: "Content-Length: N" headers, a blank
// line, then N bytes of JSON.

#include <string>
#include <string_view>

namespace tsuzuri::lsp {

enum class FrameStatus {
  kMessage,   // body holds one message
  kTimeout,   // nothing complete came in time
  kClosed,    // the client closed its end
  kBadFrame,  // a header without a usable length: dropped, reading goes on
};

class FrameReader {
 public:
  explicit FrameReader(int fd) : fd_(fd) {}
  // Waits at most timeout_ms (-1: for ever) for the next message.
  FrameStatus Next(int timeout_ms, std::string& body);

 private:
  // A complete message or bad header already in the buffer.
  bool TakeBuffered(FrameStatus& status, std::string& body);
  bool Fill(int timeout_ms, bool& closed);

  int fd_;
  std::string buffer_;
  size_t skip_ = 0;  // bytes of a refused body still to drop
};

// The largest body read: a bigger one is refused and dropped unread.
inline constexpr size_t kMaxBody = size_t{64} << 20;

// The header for body, then body; false when the pipe is gone.
bool WriteFrame(int fd, std::string_view body);

// The length a header block gives; -1 without one, or with a bad one.
long long ContentLength(std::string_view headers);

}  // namespace tsuzuri::lsp
