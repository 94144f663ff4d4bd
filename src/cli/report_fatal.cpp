// SPDX-License-Identifier: MIT
#include "cli/report_fatal.h"

#include <iostream>
#include <string>

namespace tsuzuri::cli {

// Converts to UTF-8 before replacing bytes, which cannot damage a character because no multi-byte
// UTF-8 sequence contains 0x0D.
void ReportFatal(const std::string& program, const FatalError& error) {
  std::string text = ToUtf8(error.BoxText());
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  std::cerr << program << ": " << text << '\n';
}

}  // namespace tsuzuri::cli
