// SPDX-License-Identifier: MIT
#include "cli/checked_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace tsuzuri::cli {

namespace {

// Gathers output in a 64 KiB buffer and keeps the errno of the first failed write until exit.
// Drain empties the buffer when it is full, on a flush and in Finish, whose answer CheckAtExit
// reports. CheckStandardOutputAtExit creates the stream before it registers that handler, which
// relies on it.
constexpr size_t kBufferBytes = 1 << 16;

// Never destroyed: the streams' own teardown may still flush into it.
CheckedOutput* standard_output = nullptr;

void CheckAtExit() {
  std::cout.flush();
  std::string reason = standard_output->Finish();
  if (reason.empty()) return;
  std::cerr << "tsuzuri-cli: cannot write standard output: " << reason << '\n';
  // Exit handlers are already running, and calling exit again from one is undefined; _Exit sets
  // the status directly.
  std::_Exit(1);
}

}  // namespace

CheckedOutput::CheckedOutput(int fd) : fd_(fd) {
  buffer_.resize(kBufferBytes);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// After a failure nothing more is written: the output is already incomplete.
bool CheckedOutput::Drain() {
  const char* at = pbase();
  while (error_ == 0 && at < pptr()) {
    ssize_t n = ::write(fd_, at, static_cast<size_t>(pptr() - at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    if (n > 0) at += n;
  }
  // Emptied after a failure too, so later output is dropped and the buffer never stays full.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

int CheckedOutput::overflow(int c) {
  if (!Drain()) return traits_type::eof();
  // Drain has just made room, so this does not come back to overflow.
  if (c != traits_type::eof()) sputc(static_cast<char>(c));
  return traits_type::not_eof(c);
}

std::streamsize CheckedOutput::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  // Copies in buffer-sized pieces: 100000 bytes into an empty buffer go as 65536, then 34464.
  // After a failed Drain the count so far tells the stream it fell short.
  while (done < n) {
    if (pptr() == epptr() && !Drain()) return done;
    std::streamsize room = std::min<std::streamsize>(epptr() - pptr(), n - done);
    std::memcpy(pptr(), s + done, static_cast<size_t>(room));
    pbump(static_cast<int>(room));
    done += room;
  }
  return done;
}

int CheckedOutput::sync() { return Drain() ? 0 : -1; }

std::string CheckedOutput::Finish() {
  Drain();
  return error_ == 0 ? std::string() : std::strerror(error_);
}

void CheckStandardOutputAtExit() {
  standard_output = new CheckedOutput(STDOUT_FILENO);
  std::cout.rdbuf(standard_output);
  std::atexit(CheckAtExit);
}

}  // namespace tsuzuri::cli
