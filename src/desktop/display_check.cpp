// SPDX-License-Identifier: MIT
#include "desktop/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tsuzuri::desktop {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool UnixSocketAnswers(const std::string& path) {
  sockaddr_un address{};
  // A path must be shorter than sun_path, so that the zeroed address keeps a terminating null
  // after the copy.
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A socket file left behind by a dead server refuses the connection, so the file's existence
  // alone is not enough.
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return ok;
}

bool WaylandAnswers() {
  const std::string name = Env("WAYLAND_DISPLAY");
  if (name.empty()) return false;
  // An absolute name is the socket itself; one like wayland-0 is looked up in XDG_RUNTIME_DIR.
  if (name.front() == '/') return UnixSocketAnswers(name);
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  return !runtime.empty() && UnixSocketAnswers(runtime + "/" + name);
}

bool XServerAnswers() {
  if (Env("DISPLAY").empty()) return false;
#ifdef TSUZURI_HAVE_XCB
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  // xcb_connect returns an object even on failure, so the error is asked for and the object
  // released either way.
  bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
#else
  // ":N" or ":N.S" on this machine: the server's socket.
  const std::string display = Env("DISPLAY");
  if (display.front() != ':') return true;  // a remote server: let Qt try it
  // ":0.1" gives length 1 and so X0; for ":0" find returns npos, and substr stops at the end.
  return UnixSocketAnswers("/tmp/.X11-unix/X" + display.substr(1, display.find('.') - 1));
#endif
}

bool Mentions(const std::string& platforms, const char* name) {
  return platforms.find(name) != std::string::npos;
}

}  // namespace

bool DisplayReachable() {
  const std::string platform = Env("QT_QPA_PLATFORM");
  const bool any = platform.empty();
  // With "wayland;xcb" either server will do; with "offscreen" neither is asked.
  if (!any && !Mentions(platform, "xcb") && !Mentions(platform, "wayland")) return true;
  if ((any || Mentions(platform, "wayland")) && WaylandAnswers()) return true;
  return (any || Mentions(platform, "xcb")) && XServerAnswers();
}

}  // namespace tsuzuri::desktop
