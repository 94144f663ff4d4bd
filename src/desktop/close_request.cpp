// SPDX-License-Identifier: MIT
#include "desktop/close_request.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tsuzuri::desktop {

namespace {

#ifdef TSUZURI_HAVE_XCB
// Sends the request without waiting; each cookie must later go to TakeAtom. The 0 makes the server
// create a name it does not know yet.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

// Blocks until the reply is in. The reply is ours to free, and a failed request gives a null one,
// which becomes XCB_ATOM_NONE.
xcb_atom_t TakeAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The ICCCM close: a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
class X11CloseRequests : public CloseRequests, public QAbstractNativeEventFilter {
 public:
  X11CloseRequests(xcb_connection_t* connection, QWidget& window, std::function<void()> asked)
      : connection_(connection),
        window_(&window),
        asked_(std::move(asked)),
        protocols_cookie_(AskAtom(connection, "WM_PROTOCOLS")),
        delete_cookie_(AskAtom(connection, "WM_DELETE_WINDOW")) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~X11CloseRequests() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
    TakeAtoms();  // no reply may be left waiting on the connection
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    // window_ turns null once the widget is destroyed; false passes the event on to Qt.
    if (type != "xcb_generic_event_t" || !window_) return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client: 0xA1 masked is 0x21, XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
    // data32 is meaningful only at format 32. internalWinId() gives 0 while there is no native
    // window, where winId() would create one.
    if (client->format != 32 || client->window != window_->internalWinId()) return false;
    TakeAtoms();
    if (client->type != protocols_ || client->data.data32[0] != delete_) return false;
    if (!Blocked()) return false;  // Qt delivers the close event itself
    // Queued, so asked_ runs after this event's dispatch. The timer holds its own copy and drops
    // the call if the window is destroyed first.
    QTimer::singleShot(0, window_, asked_);
    return true;
  }

 private:
  // A window that is itself the modal one is not blocked.
  bool Blocked() const {
    QWindow* modal = QGuiApplication::modalWindow();
    return modal && modal != window_->windowHandle();
  }
  void TakeAtoms() {
    // A cookie can be redeemed only once, so later calls, the destructor's included, do nothing.
    if (std::exchange(taken_, true)) return;
    protocols_ = TakeAtom(connection_, protocols_cookie_);
    delete_ = TakeAtom(connection_, delete_cookie_);
  }

  xcb_connection_t* connection_;
  QPointer<QWidget> window_;
  std::function<void()> asked_;
  xcb_intern_atom_cookie_t protocols_cookie_;
  xcb_intern_atom_cookie_t delete_cookie_;
  bool taken_ = false;
  xcb_atom_t protocols_ = XCB_ATOM_NONE;
  xcb_atom_t delete_ = XCB_ATOM_NONE;
};
#endif

}  // namespace

// Null when the platform is not X11, so callers must allow for it. Watching lasts as long as the
// returned object.
std::unique_ptr<CloseRequests> CloseRequests::Watch(QWidget& window, std::function<void()> asked) {
#ifdef TSUZURI_HAVE_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection()) {
    return std::make_unique<X11CloseRequests>(x11->connection(), window, std::move(asked));
  }
#endif
  (void)window;
  (void)asked;
  return nullptr;
}

}  // namespace tsuzuri::desktop
