// SPDX-License-Identifier: MIT
#pragma once
// The kit's reports on standard error, each line naming the command first
// ("tsuzuri-cli pack: x.src: error: cannot read: ..."), except the
// FILE:LINE:COLUMN findings, which editors read as they stand.

#include <ostream>
#include <streambuf>
#include <string>

namespace tsuzuri::cli {

class NamedErrorLines : public std::streambuf {
 public:
  NamedErrorLines(std::ostream& err, std::string program);
  ~NamedErrorLines() override;
  std::ostream& Stream() { return stream_; }

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  void Flush();
  std::ostream& err_;
  std::string program_;
  std::string line_;
  std::ostream stream_;
};

// True for "FILE:LINE:COLUMN: ..." (and "FILE:LINE: ...").
bool IsPositionedFinding(const std::string& line);

}  // namespace tsuzuri::cli
