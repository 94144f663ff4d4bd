// SPDX-License-Identifier: MIT
#include "audio/alsa_quiet.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tsuzuri::audio {

namespace {

// libasound's snd_lib_error_handler_t, without its headers: SDL loads the
// library at run time, and so do we.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err,
                             const char* fmt, ...);
using SetHandlerFn = int (*)(AlsaHandler);

struct Said {
  std::mutex mutex;
  int count = 0;
  std::string last;  // the one nearest the failure, as "Unknown PCM default"
};

Said& AlsaSaid() {
  static Said said;
  return said;
}

void KeepAlsaMessage(const char*, int, const char*, int, const char* fmt, ...) {
  char text[512] = "";
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  Said& said = AlsaSaid();
  std::lock_guard lock(said.mutex);
  ++said.count;
  said.last = text;
}

}  // namespace

void QuietAlsa() {
  // Kept loaded: SDL's own dlopen of it then shares the handler.
  static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  auto set = reinterpret_cast<SetHandlerFn>(dlsym(library, "snd_lib_error_set_handler"));
  if (set) set(&KeepAlsaMessage);
}

std::string AlsaSummary() {
  Said& said = AlsaSaid();
  std::lock_guard lock(said.mutex);
  if (said.count == 0) return "";
  return " (ALSA: " + said.last + "; " + std::to_string(said.count) +
         (said.count == 1 ? " library message silenced)" : " library messages silenced)");
}

}  // namespace tsuzuri::audio
