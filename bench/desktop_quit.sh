#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How soon Ctrl+Q and the window manager's close end a player whose story
# loops without ever waiting: the X11 quit case of the desktop tests, under
# Xvfb with openbox and with no window manager, for this build's player and
# (given OLD_TSUZURI) an older one beside it, turn about. Each line is the time
# from the input sent to the process reaped; a player that ignores the input is
# killed after 40 s.
# Usage: bench/desktop_quit.sh [BUILD_DIR [OLD_TSUZURI [ROUNDS]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
old=${2:+$(realpath "$2")}
rounds=${3:-3}
tests=$build/tests/desktop/desktop_tests
[[ -x $tests ]] || { echo "desktop_quit: missing $tests (build first)" >&2; exit 1; }
for wm in openbox none; do
  no_wm=()
  [[ $wm == none ]] && no_wm=(--no-wm)
  for ((round = 1; round <= rounds; round++)); do
    for player in ${old:+"$old"} "$build/src/desktop/tsuzuri"; do
      label=new
      [[ $player == "$old" ]] && label=old
      TSUZURI_QUIT_BINARY=$player X11_FILTER='X11QuitTest*' \
        sh tests/desktop/x11/run_on_xvfb.sh "${no_wm[@]}" "$tests" 2>/dev/null |
        sed -n "s/^\[ latency \] /$wm $label: /p" || true
    done
  done
done
