// SPDX-License-Identifier: MIT
#include "desktop/back_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif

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
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackWindow::UseNativeBackground() {
#ifdef TSUZURI_HAVE_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  const uint32_t pixel = kDarkBlue.rgb() & 0xFFFFFF;
  xcb_change_window_attributes(x11->connection(), static_cast<xcb_window_t>(winId()),
                               XCB_CW_BACK_PIXEL, &pixel);
  xcb_flush(x11->connection());
  native_ = true;
#endif
}

bool BackWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) events_.BackActivated();
  return QWidget::event(event);
}

// Painted by the window system: Qt draws nothing and keeps no buffer for it.
QPaintEngine* BackWindow::paintEngine() const { return native_ ? nullptr : QWidget::paintEngine(); }

void BackWindow::paintEvent(QPaintEvent*) {
  if (native_) return;
  QPainter(this).fillRect(rect(), kDarkBlue);
}

}  // namespace tsuzuri::desktop
