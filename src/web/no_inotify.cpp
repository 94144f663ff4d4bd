// SPDX-License-Identifier: MIT
// Emscripten's C library declares inotify but has none. The page plays from
// HeldRecords (its files change only by the player's own writes); the store's
// watching FileRecords is linked all the same, and its watch is refused.

#include <sys/inotify.h>

#include <cerrno>

extern "C" int inotify_init1(int) {
  errno = ENOSYS;
  return -1;
}

extern "C" int inotify_add_watch(int, const char*, uint32_t) {
  errno = ENOSYS;
  return -1;
}
