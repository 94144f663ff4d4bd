// SPDX-License-Identifier: MIT
#pragma once

namespace tsuzuri::desktop {

class QtHost;

// The player waits at a page for the reader: no run, tick, choice or box is
// under way, and the page button is shown.
bool WaitsAtPage(QtHost& host);

}  // namespace tsuzuri::desktop
