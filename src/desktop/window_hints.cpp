// SPDX-License-Identifier: MIT
#include "desktop/window_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef TSUZURI_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace tsuzuri::desktop {

namespace {

// The Motif bits (Xm/MwmUtil.h).
constexpr uint32_t kHintFunctions = 1;
constexpr uint32_t kHintDecorations = 2;
constexpr uint32_t kFuncMove = 4;
constexpr uint32_t kFuncClose = 32;
constexpr uint32_t kDecorBorder = 2;
constexpr uint32_t kDecorTitle = 8;

// What Apply writes for one kind of frame; type points at a string literal, so nothing here owns
// memory.
struct FrameHints {
  MotifHints motif;
  const char* type;  // _NET_WM_WINDOW_TYPE_..., or nullptr to keep the toolkit's
};

[[maybe_unused]] FrameHints HintsOf(Frame frame) {
  switch (frame) {
    case Frame::kTitleAndClose:
      return {
          {kHintFunctions | kHintDecorations, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle},
          "_NET_WM_WINDOW_TYPE_NORMAL"};
    case Frame::kCaptionOnly:
      return {{kHintFunctions | kHintDecorations, kFuncMove, kDecorBorder | kDecorTitle},
              "_NET_WM_WINDOW_TYPE_DIALOG"};
    case Frame::kBorderOnly:
      return {{kHintFunctions | kHintDecorations, kFuncMove, kDecorBorder},
              "_NET_WM_WINDOW_TYPE_UTILITY"};
    case Frame::kNone:
      break;
  }
  return {{kHintFunctions | kHintDecorations, 0, 0}, "_NET_WM_WINDOW_TYPE_NORMAL"};
}

#ifdef TSUZURI_HAVE_XCB
// Null when Qt runs on another platform plugin, such as offscreen or Wayland. Each caller checks
// for that before it uses the connection.
xcb_connection_t* X11() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The names the hints use. They are asked for together when the first window
// is built and their answers taken when hints are first set, so that no show
// of a window waits on the X server for them.
constexpr std::array<const char*, 8> kAtomNames = {"_MOTIF_WM_HINTS",
                                                   "_NET_WM_WINDOW_TYPE",
                                                   "_NET_WM_WINDOW_TYPE_NORMAL",
                                                   "_NET_WM_WINDOW_TYPE_DIALOG",
                                                   "_NET_WM_WINDOW_TYPE_UTILITY",
                                                   "_NET_WM_STATE",
                                                   "_NET_WM_STATE_SKIP_TASKBAR",
                                                   "_NET_WM_STATE_SKIP_PAGER"};

// Cache of the atoms for one connection, filled in two steps: Ask sends the requests, and the
// first Get waits for the replies.
class Atoms {
 public:
  void Ask(xcb_connection_t* connection) {
    // Asking again on the same connection costs nothing, so SetFrame can call this for each
    // window. Another connection starts afresh, as atom numbers belong to one server.
    if (connection == connection_) return;
    connection_ = connection;
    answered_ = false;
    for (size_t i = 0; i < kAtomNames.size(); ++i) {
      // This only queues a request and returns a cookie. The 0 (only_if_exists) has the server
      // create an atom it does not know yet.
      cookies_[i] = xcb_intern_atom(connection, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    }
  }

  xcb_atom_t Get(xcb_connection_t* connection, const char* name) {
    Ask(connection);
    // Only the first lookup can block; later ones read the stored array.
    if (!answered_) Take();
    for (size_t i = 0; i < kAtomNames.size(); ++i) {
      if (std::strcmp(kAtomNames[i], name) == 0) return atoms_[i];
    }
    // Only names listed in kAtomNames can be found, so a new window type in HintsOf needs its name
    // added there too.
    return XCB_ATOM_NONE;
  }

 private:
  void Take() {
    // A cookie's reply can be collected only once, so the flag is set whatever the replies say. A
    // failed one stays XCB_ATOM_NONE until the connection changes.
    answered_ = true;
    for (size_t i = 0; i < kAtomNames.size(); ++i) {
      xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, cookies_[i], nullptr);
      atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
      std::free(reply);
    }
  }

  xcb_connection_t* connection_ = nullptr;
  bool answered_ = false;
  std::array<xcb_intern_atom_cookie_t, kAtomNames.size()> cookies_{};
  std::array<xcb_atom_t, kAtomNames.size()> atoms_{};
};

Atoms& KnownAtoms() {
  static Atoms atoms;
  return atoms;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  return KnownAtoms().Get(connection, name);
}

// Out of the task bar and the pager, as a tool window was only by being
// transient for the program. Set once, before the window is first mapped
// (the show's own hints come later and keep these).
void SkipTaskBar(QWidget& window, xcb_connection_t* connection, xcb_window_t id) {
  constexpr char kSet[] = "tsuzuri_skip_task_bar";
  if (window.property(kSet).toBool()) return;
  window.setProperty(kSet, true);
  const std::array<xcb_atom_t, 2> skip{Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                       Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, Atom(connection, "_NET_WM_STATE"),
                      XCB_ATOM_ATOM, 32, skip.size(), skip.data());
}

void Apply(QWidget& window, Frame frame) {
  xcb_connection_t* connection = X11();
  // Only a window that already has its native window: asking for one early
  // (winId) made Form1 native before its controls, and its page never
  // repainted after the first. The show applies the hints anyway.
  if (!connection || !window.internalWinId()) return;
  const auto id = static_cast<xcb_window_t>(window.internalWinId());
  const FrameHints hints = HintsOf(frame);
  const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
  const std::array<uint32_t, 5> data{hints.motif.flags, hints.motif.functions,
                                     hints.motif.decorations, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, data.size(),
                      data.data());
  if (hints.type) {
    const xcb_atom_t type = Atom(connection, hints.type);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
  }
  // Qt makes a parentless tool window transient for the whole program, and a
  // window manager then raises it over the program's other windows with any
  // of them (a click in the watch window hid Form1): the backdrop stays below.
  if (frame == Frame::kNone) {
    xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    SkipTaskBar(window, connection, id);
  }
  xcb_flush(connection);
}
#else
void Apply(QWidget&, Frame) {}
#endif

// Qt sets its own hints again as it maps the window: ours go on once the
// show is over, and window managers redraw the frame when they change.
class FrameKeeper : public QObject {
 public:
  // The window is the parent, so Qt deletes the filter together with it.
  FrameKeeper(QWidget& window, Frame frame) : QObject(&window), frame_(frame) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    // The filter sees Show before the window handles it, so the hints are set once here and once
    // more from the event loop. With the window as its context, the delayed call is dropped if the
    // window is destroyed first.
    auto* window = static_cast<QWidget*>(watched);
    Apply(*window, frame_);
    QTimer::singleShot(0, window, [window, frame = frame_] { Apply(*window, frame); });
    // False lets the event go on to the window, which still has to handle its own show.
    return false;
  }

 private:
  Frame frame_;
};

}  // namespace

void SetFrame(QWidget& window, Frame frame) {
#ifdef TSUZURI_HAVE_XCB
  // The atom requests go out now even if Apply returns early for want of a native window; the
  // replies can then arrive before the first show needs them.
  if (xcb_connection_t* connection = X11()) KnownAtoms().Ask(connection);
#endif
  Apply(window, frame);
  window.installEventFilter(new FrameKeeper(window, frame));
}

void SetTransientFor(QWidget& window, QWidget& owner) {
#ifdef TSUZURI_HAVE_XCB
  xcb_connection_t* connection = X11();
  if (!connection) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto owner_id = static_cast<xcb_window_t>(owner.winId());
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR,
                      XCB_ATOM_WINDOW, 32, 1, &owner_id);
  xcb_flush(connection);
#else
  (void)window;
  (void)owner;
#endif
}

// On false, hints keeps the values the caller passed in.
bool ReadMotifHints(const QWidget& window, MotifHints& hints) {
#ifdef TSUZURI_HAVE_XCB
  xcb_connection_t* connection = X11();
  if (!connection || !window.internalWinId()) return false;
  const xcb_atom_t motif = Atom(connection, "_MOTIF_WM_HINTS");
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.internalWinId()), motif,
                       motif, 0, 5),
      nullptr);
  if (!reply) return false;
  // The request asks for up to 5 items of 4 bytes, but only the first three are read, so 3 * 4 =
  // 12 bytes are enough.
  bool found = reply->format == 32 && xcb_get_property_value_length(reply) >= 12;
  if (found) {
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    hints = {values[0], values[1], values[2]};
  }
  std::free(reply);
  return found;
#else
  (void)window;
  (void)hints;
  return false;
#endif
}

#ifdef TSUZURI_HAVE_XCB
std::string WindowTypeName(const QWidget& window) {
  xcb_connection_t* connection = X11();
  if (!connection || !window.internalWinId()) return {};
  // The length of 1 is in 32-bit units, so only the first atom of a longer list comes back.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.internalWinId()),
                       Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 1),
      nullptr);
  if (!reply) return {};
  std::string name;
  if (reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    const auto atom = *static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    xcb_get_atom_name_reply_t* named =
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr);
    if (named) {
      // The name in the reply has no terminating zero, so its length must be passed along.
      name.assign(xcb_get_atom_name_name(named), xcb_get_atom_name_name_length(named));
      std::free(named);
    }
  }
  std::free(reply);
  return name;
}

// Climbs from the window to its ancestor directly below the root, then looks for that ancestor
// among the root's children. Each step is a round trip to the server, and a failed one gives -1.
int StackIndex(const QWidget& window) {
  xcb_connection_t* connection = X11();
  if (!connection || !window.internalWinId()) return -1;
  auto id = static_cast<xcb_window_t>(window.internalWinId());
  // Up to the child of the root that holds it: the window manager's frame.
  for (;;) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (!tree) return -1;
    // Both ids are copied out because the reply is freed before they are used.
    const xcb_window_t root = tree->root;
    const xcb_window_t parent = tree->parent;
    std::free(tree);
    if (parent == root || parent == XCB_WINDOW_NONE) {
      tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
      if (!tree) return -1;
      // X lists children from bottom to top, so the position in the list is the stacking position:
      // with three children, the topmost has index 2.
      const xcb_window_t* children = xcb_query_tree_children(tree);
      int index = -1;
      for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        if (children[i] == id) index = i;
      }
      std::free(tree);
      return index;
    }
    id = parent;
  }
}
#else
std::string WindowTypeName(const QWidget&) { return {}; }
int StackIndex(const QWidget&) { return -1; }
#endif

}  // namespace tsuzuri::desktop
