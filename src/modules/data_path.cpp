// SPDX-License-Identifier: MIT
#include "modules/data_path.h"

#include <filesystem>
#include <system_error>

#include "modules/module_path.h"

namespace tsuzuri::modules {

namespace {

namespace fs = std::filesystem;

// Finds a data file from the program's own folder, trying the installed place before the build
// tree, and returns an empty string when neither has it. Existence tests that fail with an error
// count as "not there" instead of throwing.
bool DataPathExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

fs::path OwnData(const fs::path& prefix, const std::string& name) {
  return prefix / "share" / "tsuzuri" / name;
}

}  // namespace

std::string DataPathFrom(const std::string& program_dir, const std::string& name) {
  // An empty folder would otherwise turn the candidates into paths relative to the current
  // directory.
  if (program_dir.empty()) return {};
  const fs::path dir = fs::path(program_dir).lexically_normal();
  // /usr/bin gives /usr/share/tsuzuri/<name>.
  const fs::path installed = OwnData(dir.parent_path(), name);
  if (DataPathExists(installed)) return installed.string();
  // Only a real build tree: an installed program in /usr/games must not look in /share.
  const fs::path build = dir.parent_path().parent_path();
  if (DataPathExists(build / "CMakeCache.txt") && DataPathExists(OwnData(build, name))) {
    return OwnData(build, name).string();
  }
  return {};
}

std::string DataPath(const std::string& name) { return DataPathFrom(ExecutableDir(), name); }

}  // namespace tsuzuri::modules
