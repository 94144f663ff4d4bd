#!/usr/bin/env bash
# tsuzuri-cli from exec to exit, for each quick subcommand on a one-record
# story (hyperfine, warm caches), and the shared objects the program loads.
# Usage: bench/cli_start.sh [BUILD_DIR]   (default: build; a Release build is what counts)
set -euo pipefail
build=${1:-build}
cli=$build/src/cli/tsuzuri-cli
[[ -x $cli ]] || { echo "cli_start.sh: build $cli first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "cli_start.sh: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/story"
printf '%s\n' '夕暮れの港町に着いた。\E' >"$work/story.src"
"$cli" pack "$work/story.src" -o "$work/story/msg.txt"
: >"$work/actions"

echo "shared objects loaded by tsuzuri-cli: $(ldd "$cli" | wc -l)"
hyperfine --style basic --warmup 5 --runs "${RUNS:-50}" -N \
  -n eval "$cli eval -- 1+A" \
  -n count "$cli count $work/story" \
  -n pack "$cli pack $work/story.src -o $work/packed.txt" \
  -n unpack "$cli unpack $work/story/msg.txt -o $work/unpacked.src" \
  -n lint "$cli lint $work/story" \
  -n run "$cli run --actions $work/actions $work/story" \
  --export-markdown "$work/table.md" >/dev/null
cat "$work/table.md"
