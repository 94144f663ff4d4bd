#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# No file of src/core outside its OS seam (src/core/os) includes a system
# header or calls the system itself: the core reaches files only through the
# seam, and windows and devices only through src/core/platform.
#   tests/layout/core_os_calls.sh [SRC_DIR]     (default: src/ of this tree)
set -euo pipefail
cd "${1:-"$(dirname "$0")/../../src"}/core"

system_headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(fcntl\.h|unistd\.h|dirent\.h|poll\.h|termios\.h|dlfcn\.h|signal\.h|pthread\.h|sys/[^>]*|linux/[^>]*)>'
# A call by its bare or global name; a member (x.read) or a qualified one (fs::rename) is not the system's.
system_calls='(^|[^[:alnum:]_.>:])(::)?(open|openat|creat|close|read|write|pread|pwrite|lseek|fstat|fstatat|lstat|stat|statfs|fstatfs|readlink|realpath|getcwd|chdir|fchdir|unlink|rename|mkdir|rmdir|dup|dup2|fsync|ftruncate|flock|mmap|munmap|ioctl|fcntl|poll|select|fork|execv|execvp|waitpid|kill|inotify_[a-z0-9_]+)[[:space:]]*\('

status=0
while IFS= read -r -d '' file; do
  # Comments say what a call does without making it.
  found=$(sed -e 's://.*$::' "$file" | grep -nE "$system_headers|$system_calls" || true)
  if [[ -n $found ]]; then
    echo "src/core/${file#./} calls the system outside src/core/os:" >&2
    echo "${found//$'\n'/$'\n'}" | sed 's/^/  /' >&2
    status=1
  fi
done < <(find . -path ./os -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)
exit $status
