#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop figures side by side with a bare Qt window and ONScripter, through
# the peer harness (../shared/peers, see its README for its packages): first
# page settled, idle CPU, peak RSS, threads, shared objects and the loop games,
# once with audio and once with --no-audio. Tables in OUT/{audio,no-audio}/results/summary.md.
# Usage: bench/peers.sh [BUILD_DIR] [OUT]   (BUILD_DIR: a Release build, default build-release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
out=${2:-/tmp/tsuzuri-peers}
harness=${PEERS_DIR:-../shared/peers}/measure.py
[[ -x $build/src/desktop/tsuzuri ]] || { echo "peers.sh: build $build/src/desktop/tsuzuri first" >&2; exit 2; }
[[ -f $harness ]] || { echo "peers.sh: no peer harness at $harness (set PEERS_DIR)" >&2; exit 2; }
python3 "$harness" --only tsuzuri,bareqt,onscripter --tsuzuri-bin "$build/src/desktop" --out "$out/audio"
python3 "$harness" --only tsuzuri,bareqt,onscripter --tsuzuri-bin "$build/src/desktop" \
  --tsuzuri-no-audio --skip-loops --out "$out/no-audio"
sed -n '1,40p' "$out/audio/results/summary.md" "$out/no-audio/results/summary.md"
