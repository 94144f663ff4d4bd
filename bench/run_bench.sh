#!/bin/sh
# SPDX-License-Identifier: MIT
# Times tsuzuri-cli run as a story test in CI would call it:
#  - a loop story of 100,000 iterations (a calculation, a conditional and a jump
#    back, its record read anew each time), against 100,000 bare
#    open + pread + close calls of that record (bench_run_loop), same run;
#  - a 1,000-page story played to its end with 1,000 "next" actions.
# Usage: bench/run_bench.sh [BUILD_DIR]   (default: build)
set -eu
build=${1:-build}
cli=$build/src/cli/tsuzuri-cli
make_story=$build/tests/golden/tsuzuri_make_story
bench=$build/bench/bench_run_loop
for f in "$cli" "$make_story" "$bench"; do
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
printf '1 %s\n' '\[1+AA]\!AA?100000,\E,\#1,' >"$work/loop.txt"
"$make_story" "$work/loop.txt" "$work/loop/msg.txt"
echo "loop story, 100,000 iterations, tsuzuri-cli run: $(timed "$cli" run "$work/loop")"
tail -n 1 "$work/out"
mkdir "$work/loop1m" "$work/empty"
printf '1 %s\n' '\[1+AA]\!AA?1000000,\E,\#1,' >"$work/loop1m.txt"
"$make_story" "$work/loop1m.txt" "$work/loop1m/msg.txt"
printf '1 %s\n' '\E' >"$work/empty.txt"
"$make_story" "$work/empty.txt" "$work/empty/msg.txt"
echo "loop story, 1,000,000 iterations, tsuzuri-cli run: $(timed "$cli" run "$work/loop1m")"
echo "empty story, tsuzuri-cli run: $(timed "$cli" run "$work/empty")"
"$bench" --benchmark_filter='BareOpenPreadClose|ReadRec|HeldReadRec|LoopStory' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true

mkdir "$work/pages"
page='の頁は森の奥へ続く道の話である。木々の間から光が差し、鳥の声が遠くに聞こえる。'
: >"$work/pages.txt"
: >"$work/next"
n=1
while [ $n -lt 1000 ]; do
  printf '%d \\c%d%s\\P\\#%d\n' $n $n "$page" $((n + 1)) >>"$work/pages.txt"
  echo next >>"$work/next"
  n=$((n + 1))
done
printf '1000 \\c1000%s\\P\\E\n' "$page" >>"$work/pages.txt"
echo next >>"$work/next"
"$make_story" "$work/pages.txt" "$work/pages/msg.txt"
echo "1,000-page story, tsuzuri-cli run: $(timed "$cli" run --actions "$work/next" "$work/pages")"
echo "  $(wc -l <"$work/out") events; last: $(tail -n 1 "$work/out")"
