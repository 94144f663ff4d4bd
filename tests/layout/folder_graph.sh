#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The folders of src/ as a graph, an edge from each folder to every folder
# whose headers it includes. Fails when the graph has a cycle (printed by
# tsort), or when one frontend (cli, desktop, web) includes another.
#   tests/layout/folder_graph.sh [SRC_DIR]     (default: src/ of this tree)
#   FOLDER_GRAPH_PRINT=1 ... also prints the edges, "from to" a line
set -euo pipefail
cd "${1:-"$(dirname "$0")/../../src"}"

sources=$(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -printf '%P\n')
# "folder/file.cpp:#include "other/header.h"" -> "folder other", for headers of this tree only.
edges=$(
  grep -Ho '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' $sources |
    awk -v files="$sources" '
      function folder(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
      BEGIN { n = split(files, list, "\n"); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
      {
        file = substr($0, 1, index($0, ":") - 1)
        header = $0; sub(/^[^"]*"/, "", header); sub(/"$/, "", header)
        if (!(header in ours)) next  # a library header, or one beside the file
        from = folder(file); to = folder(header)
        if (from != to) print from, to
      }' | sort -u
)
if [[ -n ${FOLDER_GRAPH_PRINT:-} ]]; then echo "$edges"; fi

status=0
# tsort names the folders of a loop on standard error.
if ! loops=$(echo "$edges" | tsort 2>&1 >/dev/null); then
  echo "folder include cycle in src/:" >&2
  echo "${loops//tsort: /  }" >&2
  status=1
fi

frontends=$(echo "$edges" | awk '
  { a = $1; sub(/\/.*/, "", a); b = $2; sub(/\/.*/, "", b) }
  a != b && a ~ /^(cli|desktop|web)$/ && b ~ /^(cli|desktop|web)$/ { print "  " $1 " includes " $2 }')
if [[ -n $frontends ]]; then
  echo "a frontend includes another:" >&2
  echo "$frontends" >&2
  status=1
fi
exit $status
