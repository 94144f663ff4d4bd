#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The reader's comforts, side by side in one run (offscreen, or the display
# in $DISPLAY when QT_QPA_PLATFORM=xcb is set):
#   - the backlog opened, painted and closed over 1,000 pages, at 1x and 2x
#     (and, given OLD_BENCH, an older build's comforts_bench beside it);
#   - the demo story from record 2 to its first choice, skipping with Ctrl
#     held against "▼" pressed again as soon as it shows;
#   - RSS after 1,000 pages and CPU used idle for 5 s after them, without
#     the comforts, with the backlog kept, and with it opened once.
# Usage: bench/desktop_comforts.sh [BUILD_DIR [OLD_BENCH]]
#   (configured with -DTSUZURI_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
bench=$build/src/desktop/desktop_comforts_bench
old=${2:+$(realpath "$2")}
demo=$build/examples/demo
for f in "$bench" "$demo/msg.txt" ${old:+"$old"}; do
  [[ -e $f ]] || { echo "desktop_comforts: missing $f (build with -DTSUZURI_BENCH=ON first)" >&2; exit 1; }
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# Nothing of the reader's own: settings and saves go to a folder of this run.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home XDG_PICTURES_DIR=$home
echo "== backlog ($QT_QPA_PLATFORM; 3 runs each${old:+, alternating with $old})"
for zoom in 1 2; do
  for _ in 1 2 3; do
    [[ -n $old ]] && { printf 'old: '; "$old" backlog "$zoom" 2>/dev/null; }
    "$bench" backlog "$zoom" 2>/dev/null
  done
done
echo "== demo story to its first choice (3 runs each, alternating)"
for _ in 1 2 3; do
  "$bench" press "$demo" 2>/dev/null
  "$bench" skip "$demo" 2>/dev/null
done
echo "== after 1,000 pages"
"$bench" idle plain 2>/dev/null
"$bench" idle kept 2>/dev/null
"$bench" idle opened 2>/dev/null
if [[ -n $old ]]; then
  printf 'old: '; "$old" idle kept 2>/dev/null
  printf 'old: '; "$old" idle opened 2>/dev/null
fi
