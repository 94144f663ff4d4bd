#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Saving to a slot, thumbnail included (goal: under 50 ms), at 1x and 2x,
# offscreen or on the display in $DISPLAY when QT_QPA_PLATFORM=xcb is set.
# Usage: bench/desktop_slots.sh [BUILD_DIR]   (configured with -DTSUZURI_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
bench=$(realpath "${1:-build}")/src/desktop/desktop_slot_bench
[[ -x $bench ]] || { echo "desktop_slots: missing $bench (build with -DTSUZURI_BENCH=ON first)" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The story and its saves go to a folder of this run, never the reader's own.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_PICTURES_DIR=$home
echo "== save to a slot ($QT_QPA_PLATFORM)"
(cd "$home" && PWD=$home "$bench" 1 2 2>/dev/null)
