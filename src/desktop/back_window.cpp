// SPDX-License-Identifier: MIT
#include "desktop/back_window.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <array>
#include <cstdlib>
#include <cstring>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include "desktop/layout.h"
#include "desktop/window_hints.h"

namespace tsuzuri::desktop {

// While a modal window waits, Qt drops the clicks on the other windows and
// keeps their activation to itself: a click on the backdrop is taken from the
// X server's events.
class BackWindow::ClickWatch : public QAbstractNativeEventFilter {
 public:
  explicit ClickWatch(BackWindow& back) : back_(back) {
#ifdef TSUZURI_HAVE_XCB
    // The pointer's events come through the input extension (XI2); its
    // number is asked now and taken at the first such event, so that the
    // first page never waits on the X server for it.
    connection_ = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    constexpr char kInput[] = "XInputExtension";
    input_cookie_ = xcb_query_extension(connection_, sizeof kInput - 1, kInput);
#endif
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
#ifdef TSUZURI_HAVE_XCB
    if (type != "xcb_generic_event_t" || !back_.internalWinId()) return false;
    const auto id = static_cast<uint32_t>(back_.internalWinId());
    if (PressedOn(static_cast<const uint8_t*>(message), id) && QApplication::activeModalWidget()) {
      QTimer::singleShot(0, &back_, [this] { back_.events_.BackActivated(); });
    }
#else
    (void)type;
    (void)message;
#endif
    return false;
  }

 private:
  // A button pressed on the window: a core event, or the input extension's
  // (its event window at byte 24, as in every device event).
  bool PressedOn(const uint8_t* event, uint32_t window) {
#ifdef TSUZURI_HAVE_XCB
    const uint8_t kind = event[0] & 0x7F;
    if (kind == XCB_BUTTON_PRESS) {
      return reinterpret_cast<const xcb_button_press_event_t*>(event)->event == window;
    }
    constexpr uint16_t kDeviceButtonPress = 4;
    if (kind != XCB_GE_GENERIC || InputOpcode() == 0 || event[1] != InputOpcode()) return false;
    uint16_t event_type = 0;
    uint32_t on = 0;
    std::memcpy(&event_type, event + 8, sizeof event_type);
    std::memcpy(&on, event + 24, sizeof on);
    return event_type == kDeviceButtonPress && on == window;
#else
    (void)event;
    (void)window;
    return false;
#endif
  }

#ifdef TSUZURI_HAVE_XCB
  uint8_t InputOpcode() {
    if (!answered_) {
      answered_ = true;
      xcb_query_extension_reply_t* reply =
          xcb_query_extension_reply(connection_, input_cookie_, nullptr);
      if (reply && reply->present) input_opcode_ = reply->major_opcode;
      std::free(reply);
    }
    return input_opcode_;
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_query_extension_cookie_t input_cookie_{};
  bool answered_ = false;
#endif
  BackWindow& back_;
  uint8_t input_opcode_ = 0;
};

// A tool window: no frame of its own, and no place in the program's windows' stacking.
BackWindow::BackWindow(WindowEvents& events)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), events_(events) {
  setObjectName("Back01");
  setWindowTitle("tsuzuri");
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kDarkBlue);
  setPalette(colours);
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetFrame(*this, Frame::kNone);
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    click_watch_ = std::make_unique<ClickWatch>(*this);
    qApp->installNativeEventFilter(click_watch_.get());
  }
}

BackWindow::~BackWindow() {
  if (click_watch_) qApp->removeNativeEventFilter(click_watch_.get());
}

void BackWindow::UseNativeBackground() {
#ifdef TSUZURI_HAVE_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_NoSystemBackground);
  const uint32_t pixel = kDarkBlue.rgb() & 0xFFFFFF;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(winId());
  xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
  xcb_flush(connection);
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
