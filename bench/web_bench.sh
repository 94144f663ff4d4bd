#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player in the browser against the native players, side by side in one run:
#   - page load on localhost to the first page shown, against the desktop
#     player's process start to its first page painted (Xvfb + openbox);
#   - the sizes: the core's wasm + JS for a story without music, the demo site
#     without and with the SoundFont;
#   - a 100000-iteration loop in the page against the native headless player
#     (each less the same player's time for a story that ends at once).
#   - the demo site's weight and first page under a slow network (150 ms,
#     1.6 MB/s), against a bare page and, given BEFORE_SITE (a demo site an
#     older export-web wrote), against that site: bench/web_weight.mjs.
# Usage: bench/web_bench.sh [BUILD_DIR] [WEB_BUILD_DIR]   (RUNS=7 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
web=${2:-build-web}
runs=${RUNS:-7}
cli=$build/src/cli/tsuzuri-cli
tsuzuri=$build/src/desktop/tsuzuri
page=$web/src/web/site
for f in "$cli" "$tsuzuri" "$page/tsuzuri_web.wasm"; do
  [[ -e $f ]] || { echo "web_bench: missing $f (scripts/setup, scripts/web --build-only)" >&2; exit 1; }
done

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  [[ -n ${server_pid:-} ]] && kill "$server_pid" 2>/dev/null || true
  [[ -n ${openbox_pid:-} ]] && kill "$openbox_pid" 2>/dev/null || true
  [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# The stories: the demo, one that ends at once, one that loops 100000 times.
mkdir -p "$work/sites" "$work/quick" "$work/loop"
printf '%s\n' '\E' >"$work/quick.src"
printf '%s\n' '\[0=LP]\#2' '\[1+LP]\!LP<100000,\#2,\#3,' '\E' >"$work/loop.src"
for s in quick loop; do "$cli" pack "$work/$s.src" -o "$work/$s/msg.txt" >/dev/null; done
: >"$work/none"
export TSUZURI_WEB_PAGE=$page
"$cli" export-web "$build/examples/demo" -o "$work/sites/demo" >/dev/null
"$cli" export-web --force "$work/quick" -o "$work/sites/quick" >/dev/null
"$cli" export-web --force "$work/loop" -o "$work/sites/loop" >/dev/null
cp "$work/none" "$work/sites/none"
port=$((20000 + RANDOM % 20000))
python3 -m http.server --bind 127.0.0.1 --directory "$work/sites" "$port" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 50); do curl -s "http://127.0.0.1:$port/" >/dev/null 2>&1 && break; sleep 0.1; done
base=http://127.0.0.1:$port

echo "== sizes (bytes, before compression)"
core=$(cat "$page/tsuzuri_web.wasm" "$page/tsuzuri_web.js" | wc -c)
quick=$(du -sb --exclude=story "$work/sites/quick" | cut -f1)
demo_nosf=$(du -sb --exclude='TimGM6mb.sf2*' "$work/sites/demo" | cut -f1)
demo_all=$(du -sb "$work/sites/demo" | cut -f1)
printf '%-44s %9d  (%s 1 MB)\n' "core wasm + JS" "$core" "$( ((core < 1000000)) && echo under || echo OVER)"
printf '%-44s %9d\n' "site of a story without music (no story files)" "$quick"
printf '%-44s %9d  (%s 3 MB)\n' "demo site without the SoundFont" "$demo_nosf" "$( ((demo_nosf < 3000000)) && echo under || echo OVER)"
printf '%-44s %9d\n' "demo site with the SoundFont" "$demo_all"

echo "== first page ($runs runs each, medians)"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
openbox_pid=$!
sleep 1
SDL_AUDIODRIVER=dummy "$tsuzuri" --actions /dev/null "$build/examples/demo" >/dev/null 2>&1 || true
: >"$work/desktop"
for _ in $(seq "$runs"); do
  start=$(ms)
  SDL_AUDIODRIVER=dummy "$tsuzuri" --actions /dev/null "$build/examples/demo" >/dev/null 2>&1 || true
  echo $(($(ms) - start)) >>"$work/desktop"
done
desktop=$(median <"$work/desktop")
read -r _ page_ms _ < <(node bench/web_bench.mjs "$runs" "demo=$base/demo/")
printf '%-44s %6d ms\n' "desktop: exec to first page painted" "$desktop"
printf '%-44s %6d ms  (%.2fx; goal <= 2x)\n' "page: load to first page shown" "$page_ms" \
  "$(awk -v a="$page_ms" -v b="$desktop" 'BEGIN {print a / b}')"

echo "== a 100000-iteration loop ($runs runs each, medians, less a story that ends at once)"
: >"$work/native_loop" && : >"$work/native_quick"
for _ in $(seq "$runs"); do
  for s in loop quick; do
    start=$(ms)
    "$cli" run --actions "$work/none" "$work/$s" >/dev/null || true
    echo $(($(ms) - start)) >>"$work/native_$s"
  done
done
native=$(($(median <"$work/native_loop") - $(median <"$work/native_quick")))
web_out=$(node bench/web_bench.mjs "$runs" "loop=$base/loop/?actions=/none" "quick=$base/quick/?actions=/none")
web_loop=$(awk '$1 == "loop" {print $3}' <<<"$web_out")
web_quick=$(awk '$1 == "quick" {print $3}' <<<"$web_out")
web_ms=$((web_loop - web_quick))
printf '%-44s %6d ms\n' "native headless (tsuzuri-cli run)" "$native"
printf '%-44s %6d ms  (%.2fx; goal within 3x)\n' "page (WebAssembly)" "$web_ms" \
  "$(awk -v a="$web_ms" -v b="$native" 'BEGIN {print (b > 0 ? a / b : 0)}')"

echo "== weight and first page, 150 ms latency and 1.6 MB/s down ($runs runs each, medians)"
before=()
if [[ -n ${BEFORE_SITE:-} ]]; then before=("before=$BEFORE_SITE"); fi
node bench/web_weight.mjs "$runs" "${before[@]}" "now=$work/sites/demo"
