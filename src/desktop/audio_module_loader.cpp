/*
 * Finds the audio module from the place of the running executable, loads it, and can call the one
 * function in it that describes the audio set-up. A module that cannot be loaded yields the
 * loader's reason as text.
 */
#include "desktop/audio_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace tsuzuri::desktop {

namespace {

constexpr char kModuleName[] = "libtsuzuri_audio_module.so";
constexpr char kAboutSymbol[] = "TsuzuriAudioAbout";

std::filesystem::path ExecutableDir() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string AudioModulePath() {
  const std::filesystem::path dir = ExecutableDir();
  // Without a directory, the bare name leaves the search to dlopen's library path.
  if (dir.empty()) return kModuleName;
  const std::filesystem::path installed = dir.parent_path() / "lib" / "tsuzuri" / kModuleName;
  std::error_code error;
  if (std::filesystem::exists(installed, error)) return installed.string();
  return (dir / kModuleName).string();
}

void* LoadAudioModule(std::string* why) {
  const std::string path = AudioModulePath();
  // RTLD_NOW resolves the module's symbols here, so a missing one fails the load instead of a
  // later call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) *why = dlerror();
  return module;
}

std::string AudioAbout(const std::string& soundfont) {
  std::string why;
  void* module = LoadAudioModule(&why);
  if (!module) return "no audio (" + why + ")";
  using AboutFn = const char* (*)(const char*);
  auto about = reinterpret_cast<AboutFn>(dlsym(module, kAboutSymbol));
  // An older or foreign module may load and still lack this symbol.
  if (!about) return std::string("no audio (") + dlerror() + ")";
  return about(soundfont.c_str());
}

}  // namespace tsuzuri::desktop
