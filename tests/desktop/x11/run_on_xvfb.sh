#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the X11 cases of the desktop tests on a private Xvfb display, with
# openbox as the window manager or (--no-wm) with none. Exits 77 (skipped)
# where Xvfb or openbox is not installed.
#   run_on_xvfb.sh [--no-wm] DESKTOP_TESTS
set -u
wm=openbox
if [ "$1" = "--no-wm" ]; then wm=; shift; fi
tests=$1
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb not installed: skipped"; exit 77; }
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null 2>&1; then
  echo "$wm not installed: skipped"; exit 77
fi
work=$(mktemp -d)
trap 'kill $wm_pid $x_pid 2>/dev/null; rm -rf "$work"' EXIT
wm_pid=
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
x_pid=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
if [ -n "$wm" ]; then
  "$wm" --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  # Managing once it has set the supporting-window property on the root.
  if command -v xprop >/dev/null 2>&1; then
    i=0
    while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
          [ $i -lt 100 ]; do
      sleep 0.05; i=$((i + 1))
    done
  else
    sleep 1
  fi
fi
QT_QPA_PLATFORM=xcb TSUZURI_X11_WM=${wm:-none} "$tests" --gtest_filter="${X11_FILTER:-X11*}"
