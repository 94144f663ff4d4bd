// SPDX-License-Identifier: MIT
#pragma once
// Standard output that remembers why a write failed, so that every command
// can end by saying its output is incomplete instead of reporting success.

#include <streambuf>
#include <string>
#include <vector>

namespace tsuzuri::cli {

class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(int fd);
  // Writes out what is buffered; the reason of the first failed write, "" when
  // everything went out.
  std::string Finish();

 protected:
  int overflow(int c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

// Puts std::cout on a CheckedOutput over file descriptor 1, and checks it when
// the process exits through exit() or a return from main: a failed write is
// reported as "tsuzuri-cli: cannot write standard output: REASON" and the
// exit status becomes 1.
void CheckStandardOutputAtExit();

}  // namespace tsuzuri::cli
