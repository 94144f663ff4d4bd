// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace tsuzuri::desktop {

class QtHost;

// The player waits at a page for the reader: no run, tick, choice or box is
// under way, and the page button is shown. over: a modal window of the
// reader's own (the save screen) that may stand over the page meanwhile.
bool WaitsAtPage(QtHost& host, const QWidget* over = nullptr);

}  // namespace tsuzuri::desktop
