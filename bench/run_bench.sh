#!/bin/sh
# SPDX-License-Identifier: MIT
# Times tsuzuri-cli run as a story test in CI would call it:
#  - a loop story of 100,000 iterations (a calculation, a conditional and a jump
#    back, through the player's record store), against 100,000 bare
#    open + pread + close calls of that record (bench_run_loop), same run;
#  - a 1,000-page story played to its end with 1,000 "next" actions.
# Usage: bench/run_bench.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
cli=$build/src/cli/tsuzuri-cli
bench=$build/bench/bench_run_loop
for f in "$cli" "$bench"; do
  [ -x "$f" ] || { echo "run_bench.sh: build $f first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wall time in ms and peak memory in KiB of one command, from /usr/bin/time -v.
timed() {
  /usr/bin/time -v "$@" >"$work/out" 2>"$work/time"
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = t[n] + (n > 1 ? t[n-1] * 60 : 0);
                                         printf "%.1f", s * 1000 }' "$work/time"
  printf ' ms, '
  awk -F': ' '/Maximum resident set size/ { printf "%d KiB", $2 }' "$work/time"
}

mkdir "$work/loop"
printf '%s\n' '\[1+AA]\!AA?100000,\E,\#1,' >"$work/loop.src"
"$cli" pack "$work/loop.src" -o "$work/loop/msg.txt"
echo "loop story, 100,000 iterations, tsuzuri-cli run: $(timed "$cli" run "$work/loop")"
tail -n 1 "$work/out"
mkdir "$work/loop1m" "$work/empty"
printf '%s\n' '\[1+AA]\!AA?1000000,\E,\#1,' >"$work/loop1m.src"
"$cli" pack "$work/loop1m.src" -o "$work/loop1m/msg.txt"
printf '%s\n' '\E' >"$work/empty.src"
"$cli" pack "$work/empty.src" -o "$work/empty/msg.txt"
echo "loop story, 1,000,000 iterations, tsuzuri-cli run: $(timed "$cli" run "$work/loop1m")"
echo "empty story, tsuzuri-cli run: $(timed "$cli" run "$work/empty")"
"$bench" --benchmark_filter='BareOpenPreadClose|ReadRec|HeldReadRec|LoopStory' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true

mkdir "$work/pages"
page='の頁は森の奥へ続く道の話である。木々の間から光が差し、鳥の声が遠くに聞こえる。'
: >"$work/pages.src"
: >"$work/next"
n=1
while [ $n -lt 1000 ]; do
  printf '\\c%d%s\\P\\#%d\n' $n "$page" $((n + 1)) >>"$work/pages.src"
  echo next >>"$work/next"
  n=$((n + 1))
done
printf '\\c1000%s\\P\\E\n' "$page" >>"$work/pages.src"
echo next >>"$work/next"
"$cli" pack "$work/pages.src" -o "$work/pages/msg.txt"
echo "1,000-page story, tsuzuri-cli run: $(timed "$cli" run --actions "$work/next" "$work/pages")"
echo "  $(wc -l <"$work/out") events; last: $(tail -n 1 "$work/out")"
