// SPDX-License-Identifier: MIT
#pragma once
// The window manager's request to close a window (its close button, Alt+F4),
// seen while a modal wait blocks that window: Qt drops the request then, so
// without this the main window could not be closed while a choice or a box
// waits. Only X11 is watched; elsewhere nothing is.

#include <functional>
#include <memory>

class QWidget;

namespace tsuzuri::desktop {

class CloseRequests {
 public:
  virtual ~CloseRequests() = default;
  // asked runs, from the event loop, each time the window system asks to
  // close window while a modal window blocks it; an unblocked window gets its
  // close event as usual.
  static std::unique_ptr<CloseRequests> Watch(QWidget& window, std::function<void()> asked);
};

}  // namespace tsuzuri::desktop
