// SPDX-License-Identifier: MIT
#pragma once
// A second client of the test's X server, standing in for the reader's hands
// and the window manager: finds a program's windows, sends them keys as the
// server would, presses real keys (XTEST: the server's own key state changes,
// as a held Ctrl does), and asks windows to close as a window manager's close
// button does. Without xcb every call does nothing and Connected() is false.

#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef TSUZURI_HAVE_XCB_XTEST
#include <xcb/xtest.h>
#endif

namespace tsuzuri::desktop::testing {

// Whether this test program's own windows are on an X server.
inline bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Polls until found says yes, the player under test has ended, or limit has
// passed; says whether found did.
template <class Found>
bool WaitWhileRunning(const std::atomic<bool>& ended, std::chrono::seconds limit, Found found) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!ended && std::chrono::steady_clock::now() < give_up) {
    if (found()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

#ifdef TSUZURI_HAVE_XCB
class XClient {
 public:
  XClient() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~XClient() { xcb_disconnect(connection_); }
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

  // The viewable windows whose WM_CLASS instance and WM_NAME are these, in
  // the order of the window tree.
  std::vector<uint32_t> FindWindows(const std::string& instance, const std::string& name) {
    std::vector<uint32_t> found;
    Walk(Root(), instance, name, found);
    return found;
  }

  // A key press and its release, with state the modifiers held (4: Ctrl).
  void SendKey(uint32_t window, uint32_t keysym, uint16_t state) {
    const xcb_keycode_t code = KeyCode(keysym);
    for (uint8_t type : {uint8_t{XCB_KEY_PRESS}, uint8_t{XCB_KEY_RELEASE}}) {
      xcb_key_press_event_t key{};
      key.response_type = type;
      key.detail = code;
      key.time = XCB_CURRENT_TIME;
      key.root = Root();
      key.event = window;
      key.child = XCB_NONE;
      key.same_screen = 1;
      key.state = state;
      xcb_send_event(connection_, 1, window,
                     type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                     reinterpret_cast<const char*>(&key));
    }
    xcb_flush(connection_);
  }

  // A real key going down or up on the keyboard, for the focused window;
  // false without XTEST.
  bool FakeKey(uint32_t keysym, bool down) {
#ifdef TSUZURI_HAVE_XCB_XTEST
    xcb_test_fake_input(connection_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeyCode(keysym),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
#else
    (void)keysym;
    (void)down;
    return false;
#endif
  }
  static bool CanFakeKeys() {
#ifdef TSUZURI_HAVE_XCB_XTEST
    return true;
#else
    return false;
#endif
  }

  // As a close button does: through the window manager when one runs
  // (_NET_CLOSE_WINDOW, which it answers with WM_DELETE_WINDOW), else the
  // WM_DELETE_WINDOW a window manager would send.
  void AskToClose(uint32_t window) {
    if (WindowManagerRuns()) {
      // 2: from a pager or the like, the reader's own hand.
      AskWindowManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, 2);
      return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

  // As a window's minimise button does (ICCCM WM_CHANGE_STATE, IconicState).
  void Minimise(uint32_t window) { AskWindowManager(window, "WM_CHANGE_STATE", 3); }

  // As a task bar's button does: asks the window manager to bring the window
  // back and make it active (_NET_ACTIVE_WINDOW from a pager).
  void Activate(uint32_t window) {
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME);
  }

  // A real left click at a place of the screen; false without XTEST.
  bool Click(int x, int y) {
#ifdef TSUZURI_HAVE_XCB_XTEST
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(),
                        static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
    return true;
#else
    (void)x;
    (void)y;
    return false;
#endif
  }

  // Mapped and on the screen (a minimised window is unmapped).
  bool Shown(uint32_t window) { return Viewable(window); }

  // The window's place on the screen and its size.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box Geometry(uint32_t window) {
    Box box;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!geometry) return box;
    box.width = geometry->width;
    box.height = geometry->height;
    std::free(geometry);
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr);
    if (at) {
      box.x = at->dst_x;
      box.y = at->dst_y;
      std::free(at);
    }
    return box;
  }

  bool WindowManagerRuns() {
    return Property(Root(), Atom("_NET_SUPPORTING_WM_CHECK")).size() >= 4;
  }

 private:
  // A client message about window, sent to the root window as pagers and task
  // bars send their requests, so that the window manager answers it.
  void AskWindowManager(uint32_t window, const char* type, uint32_t first, uint32_t second = 0) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(type);
    message.data.data32[0] = first;
    message.data.data32[1] = second;
    xcb_send_event(connection_, 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
  }

  // WM_NAME, or the UTF-8 _NET_WM_NAME for a title beyond Latin-1 (WM_NAME is then compound text).
  bool Named(xcb_window_t window, const std::string& name) {
    if (Property(window, XCB_ATOM_WM_NAME) == name) return true;
    if (net_wm_name_ == XCB_ATOM_NONE) net_wm_name_ = Atom("_NET_WM_NAME");
    return Property(window, net_wm_name_) == name;
  }

  xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  std::string Property(xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1024),
        nullptr);
    std::string value;
    if (reply) {
      value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
      std::free(reply);
    }
    return value;
  }

  bool Viewable(xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }

  void Walk(xcb_window_t window, const std::string& instance, const std::string& name,
            std::vector<uint32_t>& found) {
    const std::string wm_class = Property(window, XCB_ATOM_WM_CLASS);
    if (wm_class.substr(0, wm_class.find('\0')) == instance && Named(window, name) &&
        Viewable(window)) {
      found.push_back(window);
    }
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<xcb_window_t> kids(children, children + xcb_query_tree_children_length(tree));
    std::free(tree);
    for (xcb_window_t child : kids) Walk(child, instance, name, found);
  }

  xcb_keycode_t KeyCode(uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
    xcb_keycode_t code = 0;
    if (reply) {
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
      const int per = reply->keysyms_per_keycode;
      for (int i = 0; i < count * per && code == 0; ++i) {
        if (syms[i] == keysym) code = static_cast<xcb_keycode_t>(setup->min_keycode + i / per);
      }
      std::free(reply);
    }
    return code;
  }

  xcb_connection_t* connection_;
  xcb_atom_t net_wm_name_ = XCB_ATOM_NONE;
};
#else
class XClient {
 public:
  bool Connected() const { return false; }
  std::vector<uint32_t> FindWindows(const std::string&, const std::string&) { return {}; }
  void SendKey(uint32_t, uint32_t, uint16_t) {}
  bool FakeKey(uint32_t, bool) { return false; }
  static bool CanFakeKeys() { return false; }
  void AskToClose(uint32_t) {}
  void Minimise(uint32_t) {}
  void Activate(uint32_t) {}
  bool Click(int, int) { return false; }
  bool Shown(uint32_t) { return false; }
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box Geometry(uint32_t) { return {}; }
  bool WindowManagerRuns() { return false; }
};
#endif

inline constexpr uint32_t kKeysymQ = 0x71;          // XK_q
inline constexpr uint32_t kKeysymMinus = 0x2d;      // XK_minus
inline constexpr uint32_t kKeysymEqual = 0x3d;      // XK_equal
inline constexpr uint32_t kKeysymReturn = 0xff0d;   // XK_Return
inline constexpr uint32_t kKeysymControl = 0xffe3;  // XK_Control_L
inline constexpr uint16_t kControlMask = 4;         // XCB_MOD_MASK_CONTROL

}  // namespace tsuzuri::desktop::testing
