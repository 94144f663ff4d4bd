#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The story map of a 5,000-record story (named records, choices, loops, and
# one bad jump that leaves 1,000 records unreachable): how long tsuzuri-cli
# graph --html takes, how large the page is, and how long Chromium takes to
# load it (navigation to the load event, and to the map's script ready),
# then one search over every record. Goal: load <= 1 s.
# Then graph --svg on chains and on dense stories (every record branching
# three ways): the time and the layout each got (a run is cut at 60 s).
# Usage: bench/story_map_bench.sh [BUILD_DIR] [OTHER_CLI]   (RUNS=7 by default)
# OTHER_CLI, when given, is another tsuzuri-cli measured the same way in the
# same run (an older build, for a before-and-after figure).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
other=${2:-}
runs=${RUNS:-7}
cli=$build/src/cli/tsuzuri-cli
[[ -x $cli ]] || { echo "story_map_bench: build $cli first" >&2; exit 1; }
[[ -d node_modules/playwright-core ]] || { echo "story_map_bench: run npm ci first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ms() { echo $(($(date +%s%N) / 1000000)); }

# Record n offers to go on or to look around (a loop back), every tenth is
# named and jumped to by name; record 4000 jumps past the end, so 4001-5000
# are reached by nothing.
mkdir "$work/story"
awk 'BEGIN {
  for (n = 1; n <= 5000; ++n) {
    if (n % 10 == 0) printf "@scene%d\n", n
    next_one = n % 10 == 9 ? "{@scene" (n + 1) "}" : n + 1
    if (n == 4000) printf "場面%d。ここで道が切れる。\\P\\#9999\n", n
    else if (n == 5000) printf "場面%d。おしまい。\\E\n", n
    else printf "場面%d。森の中を歩く。\\P\\?%%先へ,%%見回す@(\\#%s)@(\\#%d)@\n", n, next_one, (n > 5 ? n - 5 : 1)
  }
  print "{end}"
}' >"$work/story/story.src"

measure() {  # NAME CLI
  local name=$1 tool=$2
  local start end
  start=$(ms)
  "$tool" graph "$work/story" --html "$work/$name.html" 2>/dev/null || true
  end=$(ms)
  printf '%-8s graph --html: %5d ms, page %8d bytes\n' "$name" $((end - start)) "$(wc -c <"$work/$name.html")"
  node bench/story_map_bench.mjs "$runs" "$name" "$work/$name.html"
}
[[ -n $other ]] && measure before "$other"
measure after "$cli"

# shape: chain or dense; n records.
make_story() {
  mkdir -p "$work/$1$2"
  awk -v shape="$1" -v n="$2" 'BEGIN {
    srand(7)
    for (i = 1; i <= n; ++i) {
      if (shape == "chain") { printf (i < n ? "頁%d\\P\\#%d\n" : "頁%d\\E\n"), i, i + 1; continue }
      printf "場面%d\\P\\?%%一,%%二,%%三@", i
      for (k = 0; k < 3; ++k) printf "(\\#%d)@", int(rand() * n) + 1
      printf "\n"
    }
  }' >"$work/$1$2/story.src"
}
svg_time() {  # NAME CLI STORY
  local start end said
  start=$(ms)
  said=$(timeout 60 "$2" graph "$work/$3" --svg "$work/$3.svg" 2>&1 >/dev/null) && rc=0 || rc=$?
  end=$(ms)
  if ((rc == 124)); then said="cut at 60 s"; fi
  printf '%-8s %-11s --svg %6d ms  %s\n' "$1" "$3" $((end - start)) "${said:-dot}"
}
for story in chain450 chain5000 dense60 dense300 dense2000; do
  make_story "${story%%[0-9]*}" "${story##*[a-z]}"
  [[ -n $other ]] && svg_time before "$other" "$story"
  svg_time after "$cli" "$story"
done
