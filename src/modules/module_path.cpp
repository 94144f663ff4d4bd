// SPDX-License-Identifier: MIT
#include "modules/module_path.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tsuzuri::modules {

namespace {

namespace fs = std::filesystem;

// Finds a module's file from the place of the running program, loads it and looks up symbols in
// it. A check that fails, for want of permission for example, counts as not found and does not
// throw.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

std::string ExecutableDir() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

std::string ModulePath(const std::string& file) {
  const fs::path dir = ExecutableDir();
  // A bare name leaves the search to the loader's own library paths.
  if (dir.empty()) return file;
  const fs::path installed = dir.parent_path() / "lib" / "tsuzuri" / file;
  if (Exists(installed)) return installed.string();
  const fs::path beside = dir / file;
  if (Exists(beside)) return beside.string();
  const fs::path built = dir.parent_path().parent_path() / "lib" / "tsuzuri" / file;
  if (Exists(built)) return built.string();
  // Nothing was found, so the loader's error will name this path.
  return beside.string();
}

void* LoadModule(const std::string& file, std::string* why) {
  const std::string path = ModulePath(file);
  // RTLD_NOW makes an unresolved symbol fail here, where why can report it, and not at a later
  // call. The module is never closed, so pointers into it stay valid.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) *why = dlerror();
  return module;
}

void* ModuleSymbol(const std::string& file, const char* symbol, std::string* why) {
  void* module = LoadModule(file, why);
  if (!module) return nullptr;
  void* found = dlsym(module, symbol);
  if (!found) *why = dlerror();
  return found;
}

}  // namespace tsuzuri::modules
