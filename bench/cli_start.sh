#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tsuzuri-cli from exec to exit, for each quick subcommand on a one-record
# story (hyperfine, warm caches), and the shared objects the program loads.
# Usage: bench/cli_start.sh [BUILD_DIR] [OTHER_CLI]   (default: build; a Release build is what counts)
# With OTHER_CLI (say, an older tsuzuri-cli), both run in the same hyperfine
# run, each right after the same subcommand of this one, so the table compares
# them side by side.
set -euo pipefail
build=${1:-build}
cli=$build/src/cli/tsuzuri-cli
other=${2:-}
[[ -x $cli ]] || { echo "cli_start.sh: build $cli first" >&2; exit 2; }
[[ -z $other || -x $other ]] || { echo "cli_start.sh: $other is not a program" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "cli_start.sh: needs hyperfine (apt-get install hyperfine)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/story"
printf '%s\n' '夕暮れの港町に着いた。\E' >"$work/story.src"
"$cli" pack "$work/story.src" -o "$work/story/msg.txt"
: >"$work/actions"

# name and arguments of each subcommand measured
subcommands=(
  "eval|eval -- 1+A"
  "count|count $work/story"
  "pack|pack $work/story.src -o $work/packed.txt"
  "unpack|unpack $work/story/msg.txt -o $work/unpacked.src"
  "lint|lint $work/story"
  "run|run --actions $work/actions $work/story"
)
commands=()
for entry in "${subcommands[@]}"; do
  name=${entry%%|*} arguments=${entry#*|}
  commands+=(-n "$name" "$cli $arguments")
  [[ -z $other ]] || commands+=(-n "$name (other)" "$other $arguments")
done

echo "shared objects loaded by tsuzuri-cli: $(ldd "$cli" | wc -l)"
[[ -z $other ]] || echo "shared objects loaded by $other: $(ldd "$other" | wc -l)"
hyperfine --style basic --warmup 5 --runs "${RUNS:-50}" -N "${commands[@]}" \
  --export-markdown "$work/table.md" >/dev/null
cat "$work/table.md"
