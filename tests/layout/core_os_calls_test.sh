#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# core_os_calls.sh against planted trees: each line of the table is a file
# planted in a core folder and whether the checker must refuse it.
#   tests/layout/core_os_calls_test.sh CHECKER
set -euo pipefail
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "pass|fail <tab> folder/file <tab> one line of source"
cases=$(cat <<'TABLE'
pass	store/clean.cpp	int Count() { return std::filesystem::exists("x") ? 1 : 0; }
pass	os/file.cpp	#include <unistd.h>
pass	os/file.cpp	int Close(int fd) { return ::close(fd); }
pass	store/member.cpp	void F(std::istream& in, char* b) { in.read(b, 1); file.open("x"); }
pass	store/qualified.cpp	void F() { fs::rename("a", "b"); std::remove("c"); }
pass	store/comment.cpp	int x = 0;  // ::open() is the seam's business
pass	store/named.cpp	int ReadAt(); int Open();
fail	store/header.cpp	#include <unistd.h>
fail	store/sys.h	#include <sys/inotify.h>
fail	store/fcntl.cpp	#  include <fcntl.h>
fail	store/global.cpp	int F() { return ::read(0, nullptr, 0); }
fail	calc/bare.cpp	int F(int fd) { return fstat(fd, nullptr); }
fail	runner/watch.cpp	int F() { return ::inotify_init1(0); }
fail	shell/cast.cpp	auto n = static_cast<int>(::pread(3, b, 1, 0));
TABLE
)

status=0
n=0
while IFS=$'\t' read -r want file line; do
  n=$((n + 1))
  tree="$work/$n"
  mkdir -p "$tree/core/$(dirname "$file")"
  printf '%s\n' "$line" > "$tree/core/$file"
  if bash "$checker" "$tree" 2>/dev/null; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "case $n ($file: $line): wanted $want, got $got" >&2
    status=1
  fi
done <<< "$cases"
exit $status
