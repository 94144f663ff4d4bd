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

#ifdef TSUZURI_HAVE_XCB
namespace {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace
#endif

// While a modal window waits, Qt drops the clicks on the other windows and
// keeps their activation to itself: a click on the backdrop is taken from the
// X server's events.
class BackWindow::ClickWatch : public QAbstractNativeEventFilter {
 public:
  explicit ClickWatch(BackWindow& back) : back_(back) {
#ifdef TSUZURI_HAVE_XCB
    // The pointer's events come through the input extension (XI2).
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    constexpr char kInput[] = "XInputExtension";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        x11->connection(), xcb_query_extension(x11->connection(), sizeof kInput - 1, kInput),
        nullptr);
    if (reply && reply->present) input_opcode_ = reply->major_opcode;
    std::free(reply);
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
  bool PressedOn(const uint8_t* event, uint32_t window) const {
#ifdef TSUZURI_HAVE_XCB
    const uint8_t kind = event[0] & 0x7F;
    if (kind == XCB_BUTTON_PRESS) {
      return reinterpret_cast<const xcb_button_press_event_t*>(event)->event == window;
    }
    constexpr uint16_t kDeviceButtonPress = 4;
    if (kind != XCB_GE_GENERIC || input_opcode_ == 0 || event[1] != input_opcode_) return false;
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
  // Out of the task bar and the pager, as Qt's tool windows were only by
  // being transient for the program, which the backdrop no longer is.
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  const std::array<xcb_atom_t, 2> skip{InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                       InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, skip.size(),
                      skip.data());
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
