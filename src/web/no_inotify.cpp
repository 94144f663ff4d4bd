// SPDX-License-Identifier: MIT
// Emscripten's C library declares inotify but has none. The page's files
// never change under the player, so the record store's watch is simply
// refused and every record is read afresh, as the store does wherever it
// cannot watch.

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
