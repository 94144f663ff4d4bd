// Builds a story folder's msg.txt from a UTF-8 description, so the golden
// stories stay readable and reviewable as text:
//   make_story DESCRIPTION MSG_TXT
// Each line "N TEXT" stores TEXT (the rest of the line after one space, taken
// verbatim) as record N; blank lines and lines starting with "#" are skipped.
// Records not named stay empty.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "core/error.h"
#include "core/store/record_file.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "make_story: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: make_story DESCRIPTION MSG_TXT");
  std::ifstream in(argv[1]);
  if (!in) return Fail(std::string("cannot read ") + argv[1]);
  std::remove(argv[2]);
  std::ofstream(argv[2], std::ios::binary).flush();  // an empty story has a file too
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find(' ');
    std::string number = line.substr(0, space);
    std::string text = space == std::string::npos ? "" : line.substr(space + 1);
    char* end = nullptr;
    long n = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || n < 1 || n > 32767) {
      return Fail("line " + std::to_string(line_number) + ": no record number");
    }
    try {
      tsuzuri::store::WriteRec(argv[2], tsuzuri::FromUtf8(text), static_cast<int16_t>(n));
    } catch (const tsuzuri::FatalError& error) {
      return Fail("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return 0;
}
