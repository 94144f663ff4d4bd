// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace tsuzuri::desktop {

class QtHost;

// The player waits at a page for the reader: no run, tick, choice or box is
// under way, and the page button is shown. over: a modal window of the
// reader's own (the save screen) that may stand over the page meanwhile.
bool WaitsAtPage(QtHost& host, const QWidget* over = nullptr);
// The choice window is shown and waits for the reader's decision, with no
// box over it (but over, when given).
bool WaitsAtChoice(QtHost& host, const QWidget* over = nullptr);
// Either: where a save may be made or loaded.
inline bool WaitsForReader(QtHost& host, const QWidget* over = nullptr) {
  return WaitsAtPage(host, over) || WaitsAtChoice(host, over);
}

}  // namespace tsuzuri::desktop
