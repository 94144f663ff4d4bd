#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++ file of the tree is as clang-format writes it under the committed
# .clang-format; prints the files that differ and fails when any does.
#   tests/layout/format_check.sh [ROOT]     (default: this tree)
#   CLANG_FORMAT=clang-format-14 ...        another clang-format
set -euo pipefail
cd "${1:-"$(dirname "$0")/../.."}"
tool=${CLANG_FORMAT:-clang-format}
if ! command -v "$tool" >/dev/null; then
  echo "format check: $tool is not installed (Debian package clang-format)" >&2
  exit 1
fi
mapfile -d '' files < <(find src tests bench fuzz tools examples -type f \( -name '*.cpp' -o -name '*.h' \) \
  -not -path '*/node_modules/*' -print0 2>/dev/null | sort -z)
differ=()
for file in "${files[@]}"; do
  # A generated file is as its generator writes it.
  if head -n 3 "$file" | grep -q 'do not edit'; then continue; fi
  if ! "$tool" --style=file "$file" | cmp -s - "$file"; then differ+=("$file"); fi
done
if ((${#differ[@]})); then
  echo "not formatted as .clang-format says (run: $tool -i FILE):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "format check: ${#files[@]} files as clang-format writes them"
