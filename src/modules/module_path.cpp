// SPDX-License-Identifier: MIT
#include "modules/module_path.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "modules/module_interface.h"

namespace tsuzuri::modules {

namespace {

namespace fs = std::filesystem;

// Finds the shared modules relative to the running program, loads them and looks up their
// functions. ModuleSymbol joins the steps: ModulePath picks the file, LoadModule opens it, and the
// symbol is sought only after SpeaksOurInterface accepts the version. Failures give null with the
// reason in why.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace

std::string ExecutableDir() {
  std::error_code error;
  // This link names the running binary whatever the current directory is.
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

std::string ModulePath(const std::string& file) {
  const fs::path dir = ExecutableDir();
  // A bare name leaves the search to the dynamic loader's own library paths.
  if (dir.empty()) return file;
  const fs::path installed = dir.parent_path() / "lib" / "tsuzuri" / file;
  if (Exists(installed)) return installed.string();
  const fs::path beside = dir / file;
  if (Exists(beside)) return beside.string();
  const fs::path built = dir.parent_path().parent_path() / "lib" / "tsuzuri" / file;
  if (Exists(built)) return built.string();
  // Nothing was found, but a full path lets the loader's error say where a module was expected.
  return beside.string();
}

void* LoadModule(const std::string& file, std::string* why) {
  const std::string path = ModulePath(file);
  // RTLD_NOW makes unresolved functions fail here, with a reason, instead of at a later call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) *why = dlerror();
  return module;
}

bool SpeaksOurInterface(void* module, const std::string& file, std::string* why) {
  auto version =
      reinterpret_cast<TsuzuriModuleInterfaceFn>(dlsym(module, "TsuzuriModuleInterface"));
  if (!version) {
    *why = file + " gives no interface version (a module of an older tsuzuri): it is not loaded";
    return false;
  }
  const int found = version();
  if (found == TSUZURI_MODULE_INTERFACE) return true;
  *why = file + " has interface version " + std::to_string(found) + ", this program needs " +
         std::to_string(TSUZURI_MODULE_INTERFACE) +
         " (a module of another tsuzuri): it is not loaded";
  return false;
}

void* ModuleSymbol(const std::string& file, const char* symbol, std::string* why) {
  void* module = LoadModule(file, why);
  if (!module) return nullptr;
  if (!SpeaksOurInterface(module, file, why)) {
    dlclose(module);
    return nullptr;
  }
  // The handle is not closed after this, so the returned pointer stays valid.
  void* found = dlsym(module, symbol);
  if (!found) *why = dlerror();
  return found;
}

}  // namespace tsuzuri::modules
