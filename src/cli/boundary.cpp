// SPDX-License-Identifier: MIT
#include "cli/boundary.h"

#include <cstdio>
#include <exception>
#include <iostream>

namespace tsuzuri::cli {

// Runs body and turns an exception into a message and a status. Standard output is flushed first,
// so what was already printed comes out before the error.
int CatchEscaped(std::string_view program, const std::function<int()>& body) {
  try {
    return body();
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << program << ": " << error.what() << std::endl;
  } catch (...) {
    std::cout.flush();
    std::cerr << program << ": unexpected error" << std::endl;
  }
  return kEscapedStatus;
}

}  // namespace tsuzuri::cli
