// SPDX-License-Identifier: MIT
#pragma once
// The Node.js program `test --web` runs once per story test: it serves the
// exported site on 127.0.0.1, plays the test's actions in headless Chromium
// and writes the page's events on stdout, exiting with the player's status.
//   node DRIVER PLAYWRIGHT CHROMIUM SITE ACTIONS [--start N] [--set NAME=VALUE]...

namespace tsuzuri::cli {

extern const char kPageDriver[];

}  // namespace tsuzuri::cli
