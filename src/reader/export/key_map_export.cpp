// SPDX-License-Identifier: MIT
// Writes the reader's key map as JSON to the file named by its argument, for
// the browser page's site.
#include <fstream>
#include <iostream>

#include "reader/key_map.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: key_map_export OUT.json\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << tsuzuri::reader::KeyMapJson();
  out.close();
  if (!out) {
    std::cerr << "key_map_export: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
