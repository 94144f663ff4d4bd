#!/bin/sh
# SPDX-License-Identifier: MIT
# Neovim's built-in client against the story server, headless:
#   neovim_test.sh NVIM TSUZURI_CLI DEMO_FOLDER
# Exits 77 (skipped) when tsuzuri-cli has no lsp command.
set -eu
nvim=$1
cli=$2
demo=$3
# "lsp --help" succeeds without the command too (the main help): its usage line tells.
if ! "$cli" lsp --help 2>/dev/null | grep -q '^Usage: .* lsp\b'; then
  echo "tsuzuri-cli has no lsp command: no story server to test, skipped"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/tsuzuri-neovim-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$demo/story.src" "$work/story.src"
# Neovim's log, state and shada stay in the test's own folder.
for d in config data state cache; do mkdir -p "$work/xdg/$d"; done
XDG_CONFIG_HOME=$work/xdg/config XDG_DATA_HOME=$work/xdg/data XDG_STATE_HOME=$work/xdg/state \
  XDG_CACHE_HOME=$work/xdg/cache TSUZURI_CLI=$cli TSUZURI_STORY=$work/story.src \
  "$nvim" --headless -u NONE -i NONE -n --cmd "luafile $(dirname "$0")/neovim_test.lua"
