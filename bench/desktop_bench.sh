#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Desktop player figures, measured side by side in one run under Xvfb with
# openbox (both started here and stopped at the end):
#   - process start to the first page painted, against a bare Qt Widgets
#     program showing one label (median of RUNS runs each, alternating);
#   - peak memory of both (/usr/bin/time -v);
#   - a page-button click to the new page painted (in-process clicks);
#   - CPU used while idle at a page for 10 s.
# Usage: bench/desktop_bench.sh [BUILD_DIR]
# The story is bench/desktop_story.src (a full page of text), packed with
# tsuzuri-cli pack.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-15}
cli=$build/src/cli/tsuzuri-cli
tsuzuri=$build/src/desktop/tsuzuri
bare=$build/src/desktop/desktop_bare_label
clicks=$build/src/desktop/desktop_page_click
for f in "$tsuzuri" "$bare" "$clicks" "$cli"; do
  [[ -e $f ]] || { echo "desktop_bench: missing $f (build first)" >&2; exit 1; }
done

work=$(mktemp -d)
story=$work/story
mkdir "$story"
"$cli" pack bench/desktop_story.src -o "$story/msg.txt" >/dev/null
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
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

# One timed run: wall milliseconds and peak RSS in kB, from /usr/bin/time -v.
timed() {
  local out=$work/time.txt start end
  start=$(date +%s%N)
  /usr/bin/time -v -o "$out" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(((end - start) / 1000000)) $(awk -F': ' '/Maximum resident/ {print $2}' "$out")"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

: >"$work/bare" && : >"$work/player" && : >"$work/player_audio"
"$bare" >/dev/null 2>&1 || true  # warm the caches once
"$tsuzuri" --no-audio --actions /dev/null "$story" >/dev/null 2>&1 || true
for _ in $(seq "$runs"); do
  timed "$bare" >>"$work/bare"
  # With --actions and no action, the player ends once its first page is painted.
  timed "$tsuzuri" --no-audio --actions /dev/null "$story" >>"$work/player"
  SDL_AUDIODRIVER=dummy timed "$tsuzuri" --actions /dev/null "$story" >>"$work/player_audio"
done

report() {
  local name=$1 file=$2 ms kb
  ms=$(cut -d' ' -f1 "$file" | median)
  kb=$(cut -d' ' -f2 "$file" | median)
  printf '%-34s start to painted %5d ms   peak RSS %7d kB\n' "$name" "$ms" "$kb"
  eval "${3}_ms=$ms ${3}_kb=$kb"
}
echo "== start-up ($runs runs each, medians; Xvfb + openbox)"
report "bare Qt label" "$work/bare" bare
report "tsuzuri --no-audio" "$work/player" player
report "tsuzuri (SDL dummy audio)" "$work/player_audio" audio
awk -v b="$bare_ms" -v p="$player_ms" -v a="$audio_ms" -v bk="$bare_kb" -v pk="$player_kb" \
  -v ak="$audio_kb" 'BEGIN {
    printf "ratio to bare: time %.2fx (with audio %.2fx), memory %.2fx (with audio %.2fx)\n",
      p / b, a / b, pk / bk, ak / bk }'

# The same player is then driven from outside, through the X server.
"$tsuzuri" --no-audio --events "$work/events" "$story" >/dev/null 2>&1 &
player_pid=$!
window=$(xdotool search --sync --onlyvisible --name '^   $' | head -1)
sleep 1
lines() { wc -l <"$work/events"; }
echo "== page click to new page logged, through the X server (xdotool; 20 clicks)"
# NextPage's centre in Form1's client area; the first page waits there.
xdotool mousemove --window "$window" 216 384
: >"$work/clicks"
: >"$work/idle_clicks"
for _ in $(seq 20); do
  want=$(($(lines) + 1))
  start=$(date +%s%N)
  xdotool click 1
  until (($(lines) >= want)); do :; done
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$work/clicks"
  sleep 0.05
done
# What xdotool alone costs: a middle click on the same button, which nothing
# in the player takes (a left click anywhere on Form1 turns the page).
before_idle=$(lines)
for _ in $(seq 20); do
  start=$(date +%s%N)
  xdotool click 2
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$work/idle_clicks"
done
sleep 0.2
if (($(lines) != before_idle)); then
  echo "desktop_bench: the neutral clicks turned $(($(lines) - before_idle)) pages" >&2
  exit 1
fi
# xdotool's own start-up dwarfs the page; the difference is a rough
# estimate of the page's part, the in-process figure below the exact one.
click_us=$(median <"$work/clicks")
idle_us=$(median <"$work/idle_clicks")
printf 'click to refresh logged: median %d us; xdotool alone %d us; difference %d us\n' \
  "$click_us" "$idle_us" "$((click_us - idle_us))"

echo "== idle at a page for 10 s"
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$player_pid/stat"; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "CPU used in 10 s idle: $(((after - before) * 1000 / hz)) ms"
kill "$player_pid" 2>/dev/null || true
wait "$player_pid" 2>/dev/null || true

echo "== page click to new page painted"
"$clicks" 2>/dev/null
