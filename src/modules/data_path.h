// SPDX-License-Identifier: MIT
#pragma once
// Finds the programs' own data (the browser page export-web copies) from
// where they run, as the modules are found, so an installed tree can be moved
// and no folder of the build is written into an installed program.

#include <string>

namespace tsuzuri::modules {

// <prefix>/share/tsuzuri/<name> for a program in <prefix>/bin or
// <prefix>/games; else, for a program two folders below a build tree (one
// holding CMakeCache.txt), <build>/share/tsuzuri/<name>. Empty when neither
// exists.
std::string DataPathFrom(const std::string& program_dir, const std::string& name);

// DataPathFrom the running program's folder.
std::string DataPath(const std::string& name);

}  // namespace tsuzuri::modules
