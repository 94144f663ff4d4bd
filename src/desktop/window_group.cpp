// SPDX-License-Identifier: MIT
#include "desktop/window_group.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace tsuzuri::desktop {

// Keeps a set of windows minimised or restored together by filtering their state-change events.
// One shared flag holds the group's state: the first window to change flips it and takes the
// others along, and the events those changes raise then match the flag and do nothing.
WindowGroup::WindowGroup(std::function<void()> restored) : restored_(std::move(restored)) {}

void WindowGroup::Add(QWidget* window) {
  if (!window) return;
  if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
  windows_.emplace_back(window);
  window->installEventFilter(this);
}

// Only shown windows: a hidden choice window stays hidden.
void WindowGroup::MinimiseAll() {
  // Set before the loop, since showMinimized can send state changes back into eventFilter, which
  // would start this again.
  minimised_ = true;
  for (QWidget* window : windows_) {
    if (window && window->isVisible() && !window->isMinimized()) window->showMinimized();
  }
}

void WindowGroup::RestoreAll() {
  const bool was = std::exchange(minimised_, false);
  bool any = false;
  for (QWidget* window : windows_) {
    if (!window || !window->isVisible() || !window->isMinimized()) continue;
    window->showNormal();
    any = true;
  }
  // The flag alone is enough: when the only minimised window has already come back by itself, the
  // loop finds none to restore.
  if ((was || any) && restored_) restored_();
}

// The window manager says a window went or came back; the others follow.
bool WindowGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType()) return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isVisible()) return false;
  if (window->isMinimized() && !minimised_) {
    MinimiseAll();
  } else if (!window->isMinimized() && minimised_) {
    RestoreAll();
  }
  return false;
}

}  // namespace tsuzuri::desktop
