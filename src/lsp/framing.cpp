// SPDX-License-Identifier: MIT
#include "lsp/framing.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

namespace tsuzuri::lsp {

namespace {

// Cuts the bytes read from a descriptor into messages by their Content-Length, and writes messages
// framed the same way. Next alternates between TakeBuffered, which takes one message or one bad
// header off the front of the buffer, and Fill, which waits for input and appends a chunk. The
// buffer can hold part of a message or several, and what is left over stays for the next call.
// skip_ carries the rest of a refused body across calls, so its bytes are not mistaken for a
// header.
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
// A header block longer than this is no header: it is dropped.
constexpr size_t kMaxHeader = 64 * 1024;

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

long long ContentLength(std::string_view headers) {
  long long length = -1;
  while (!headers.empty()) {
    size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    headers = end == std::string_view::npos ? "" : headers.substr(end + 2);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !SameWord(Trim(line.substr(0, colon)), "Content-Length"))
      continue;
    std::string_view value = Trim(line.substr(colon + 1));
    long long n = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a number: "12x", an empty value, a negative one or one too large for
    // long long all give -1.
    if (ec != std::errc() || ptr != value.data() + value.size() || n < 0) return -1;
    // The loop goes on, so of several valid headers the last one counts.
    length = n;
  }
  return length;
}

bool FrameReader::TakeBuffered(FrameStatus& status, std::string& body) {
  // A refused body must be gone before the search for a header, since it could contain a blank
  // line of its own.
  if (skip_ > 0) {
    size_t dropped = std::min(skip_, buffer_.size());
    buffer_.erase(0, dropped);
    skip_ -= dropped;
    if (skip_ > 0) return false;
  }
  size_t end = buffer_.find(kHeaderEnd);
  if (end == std::string::npos) {
    if (buffer_.size() <= kMaxHeader) return false;
    buffer_.clear();
    status = FrameStatus::kBadFrame;
    return true;
  }
  long long length = ContentLength(std::string_view(buffer_).substr(0, end));
  size_t start = end + kHeaderEnd.size();
  if (length < 0 || static_cast<unsigned long long>(length) > kMaxBody) {
    buffer_.erase(0, start);
    // Only the header has been erased; the body may still be on its way, so the next calls drop it
    // as it arrives.
    if (length > 0) skip_ = static_cast<size_t>(length);
    status = FrameStatus::kBadFrame;
    return true;
  }
  // The header stays in the buffer until the body is complete, and is parsed again after the next
  // chunk.
  if (buffer_.size() - start < static_cast<size_t>(length)) return false;
  body = buffer_.substr(start, static_cast<size_t>(length));
  buffer_.erase(0, start + static_cast<size_t>(length));
  status = FrameStatus::kMessage;
  return true;
}

bool FrameReader::Fill(int timeout_ms, bool& closed) {
  pollfd p{fd_, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&p, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) {
    closed = true;
    return false;
  }
  if (ready == 0) return false;
  char chunk[65536];
  ssize_t n = 0;
  do {
    n = read(fd_, chunk, sizeof chunk);
  } while (n < 0 && errno == EINTR);
  // A read of 0 bytes is the end of the input.
  if (n <= 0) {
    closed = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(n));
  return true;
}

FrameStatus FrameReader::Next(int timeout_ms, std::string& body) {
  FrameStatus status = FrameStatus::kTimeout;
  while (!TakeBuffered(status, body)) {
    bool closed = false;
    if (!Fill(timeout_ms, closed)) return closed ? FrameStatus::kClosed : FrameStatus::kTimeout;
  }
  return status;
}

bool WriteFrame(int fd, std::string_view body) {
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame += body;
  std::string_view rest = frame;
  while (!rest.empty()) {
    // A pipe may take only part of the frame, so the loop sends what remains.
    ssize_t n = write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace tsuzuri::lsp
