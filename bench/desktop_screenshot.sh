#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes docs/screenshot.png: the demo story in the desktop player on an
# 800 x 600 Xvfb screen with openbox, after the title's first choice.
# Usage: bench/desktop_screenshot.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshot.png}
demo=$build/examples/demo
[[ -f $demo/msg.txt && -x $build/src/desktop/tsuzuri ]] || {
  echo "desktop_screenshot: build the player and the demo first" >&2
  exit 1
}
work=$(mktemp -d)
display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 800x600x24 -fbdir "$work" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  [[ -n ${player_pid:-} ]] && kill "$player_pid" 2>/dev/null || true
  [[ -n ${openbox_pid:-} ]] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1

# The reader turns the title page and picks the first entry, then waits: the
# next action never comes.
mkfifo "$work/actions"
"$build/src/desktop/tsuzuri" --no-audio --actions "$work/actions" "$demo" >/dev/null 2>&1 &
player_pid=$!
exec 3>"$work/actions"
sleep 1.5
echo "next" >&3
echo "choose 1" >&3
sleep 1.5

# Xvfb keeps its screen as an XWD image; it becomes a PNG here.
python3 - "$work/Xvfb_screen0" "$out" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
h = struct.unpack('>25I', data[:100])
header_size, width, height, byte_order, bpl, ncolors = h[0], h[4], h[5], h[7], h[12], h[19]
start = header_size + ncolors * 12
rows = []
for y in range(height):
    line = data[start + y * bpl:start + y * bpl + width * 4]
    row = bytearray(b'\x00')
    for x in range(width):
        b = line[4 * x:4 * x + 4]
        row += bytes((b[2], b[1], b[0])) if byte_order == 0 else bytes((b[1], b[2], b[3]))
    rows.append(bytes(row))
def chunk(kind, body):
    return (struct.pack('>I', len(body)) + kind + body +
            struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(b''.join(rows), 9)) + chunk(b'IEND', b''))
open(sys.argv[2], 'wb').write(png)
PY
exec 3>&-
echo "desktop_screenshot: wrote $out"
