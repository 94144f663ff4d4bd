// SPDX-License-Identifier: MIT
#include "cli/named_errors.h"

#include <cctype>

namespace tsuzuri::cli {

// Gathers what is written to Stream() in line_ and passes it to err one whole line at a time,
// putting the program name in front where Flush finds it is needed. The destructor flushes a last
// unfinished line, so err must outlive this object.
NamedErrorLines::NamedErrorLines(std::ostream& err, std::string program)
    : err_(err), program_(std::move(program)), stream_(this) {}

NamedErrorLines::~NamedErrorLines() { Flush(); }

// Judged by the first colon: "x.src:12:3: bad" has digits and a second colon after it and passes,
// while "x.src: error" has no digit and fails.
bool IsPositionedFinding(const std::string& line) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  size_t digits = colon + 1;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  return digits > colon + 1 && digits < line.size() && line[digits] == ':';
}

int NamedErrorLines::overflow(int c) {
  if (c == traits_type::eof()) return traits_type::not_eof(c);
  line_.push_back(static_cast<char>(c));
  if (c == '\n') Flush();
  return c;
}

// Leaves an unfinished line in line_, so a flush in mid-line cannot split it and earn it a second
// prefix.
int NamedErrorLines::sync() {
  err_.flush();
  return 0;
}

void NamedErrorLines::Flush() {
  if (line_.empty()) return;
  bool named = line_.rfind(program_, 0) == 0 || line_.rfind("tsuzuri-cli", 0) == 0;
  if (!named && !IsPositionedFinding(line_)) err_ << program_ << ": ";
  err_ << line_;
  if (line_.back() != '\n') err_ << '\n';
  line_.clear();
  err_.flush();
}

}  // namespace tsuzuri::cli
