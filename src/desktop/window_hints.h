// SPDX-License-Identifier: MIT
#pragma once
// What a window manager draws around each window: the Motif decoration and
// function hints and the EWMH window type, set on the X11 window before it is
// mapped. Elsewhere (offscreen, Wayland) the Qt window flags are all there is.

#include <string>

class QWidget;

namespace tsuzuri::desktop {

enum class Frame {
  kTitleAndClose,  // Form1: a title and a close button, no other buttons
  kCaptionOnly,    // SelectForm: a border and its caption, no buttons
  kBorderOnly,     // DebugForm: a border, no title, no buttons
  kNone,           // Back01
};

// Sets the hints now, creating the native window if needed, and again before
// every later show in case the toolkit has set its own.
void SetFrame(QWidget& window, Frame frame);

// Tells the window manager that window belongs to owner, as a dialog does
// (WM_TRANSIENT_FOR): raised with it, minimised with it. Nothing without X11.
void SetTransientFor(QWidget& window, QWidget& owner);

// The raw hints as set, for tests: flags, functions, decorations; false when
// the window has none (no X11).
struct MotifHints {
  unsigned flags = 0;
  unsigned functions = 0;
  unsigned decorations = 0;
};
bool ReadMotifHints(const QWidget& window, MotifHints& hints);
// The first _NET_WM_WINDOW_TYPE, such as "_NET_WM_WINDOW_TYPE_DIALOG"; empty
// when none is set or without X11.
std::string WindowTypeName(const QWidget& window);

// Where the window (its frame, under a window manager) stands among the
// screen's windows, bottom first; -1 without X11.
int StackIndex(const QWidget& window);

}  // namespace tsuzuri::desktop
