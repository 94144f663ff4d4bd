// SPDX-License-Identifier: MIT
#pragma once
// Back01: the borderless dark-blue backdrop over the whole screen.

#include <QWidget>
#include <memory>

#include "desktop/window_events.h"

namespace tsuzuri::desktop {

class BackWindow : public QWidget {
 public:
  explicit BackWindow(WindowEvents& events);
  ~BackWindow() override;

  // Before the first show: on X11 the server fills the window with its
  // colour, so a screen-sized backdrop needs no screen-sized backing store.
  void UseNativeBackground();
  bool NativeBackground() const { return native_; }

 protected:
  bool event(QEvent* event) override;
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class ClickWatch;

  WindowEvents& events_;
  bool native_ = false;
  std::unique_ptr<ClickWatch> click_watch_;
};

}  // namespace tsuzuri::desktop
