#pragma once
// Back01: the borderless dark-blue backdrop over the whole screen.

#include <QWidget>

#include "desktop/window_events.h"

namespace tsuzuri::desktop {

class BackWindow : public QWidget {
 public:
  explicit BackWindow(WindowEvents& events);

 protected:
  bool event(QEvent* event) override;

 private:
  WindowEvents& events_;
};

}  // namespace tsuzuri::desktop
