#include "desktop/back_window.h"

#include <QEvent>
#include <QPalette>

#include "desktop/layout.h"

namespace tsuzuri::desktop {

// A tool window keeps the backdrop out of the task bar.
BackWindow::BackWindow(WindowEvents& events)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), events_(events) {
  setObjectName("Back01");
  setWindowTitle("tsuzuri");
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kDarkBlue);
  setPalette(colours);
  setAutoFillBackground(true);
}

bool BackWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) events_.BackActivated();
  return QWidget::event(event);
}

}  // namespace tsuzuri::desktop
