// SPDX-License-Identifier: MIT
#pragma once
// An output stream whose every line goes to the page as one transcript line
// (window.tsuzuri.events and the console), the newline left off.

#include <ostream>
#include <streambuf>
#include <string>

namespace tsuzuri::web {

class PageLineBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override;

 private:
  std::string line_;
};

class PageStream : public std::ostream {
 public:
  PageStream() : std::ostream(&buffer_) {}

 private:
  PageLineBuffer buffer_;
};

}  // namespace tsuzuri::web
