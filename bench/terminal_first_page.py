#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# tsuzuri-cli play from exec to its first page on a pseudo-terminal, for the
# demo story (music on its first page) with audio on and with --no-audio.
# Usage: bench/terminal_first_page.py [BUILD_DIR] [OTHER_CLI] [ROUNDS]
# With OTHER_CLI (say, an older tsuzuri-cli), the two take turns in every
# round, so the medians compare them side by side on the same machine load.
import os
import pty
import select
import statistics
import sys
import time

MARKER = "潮騒の灯台".encode()  # the demo's title page


def drain(fd, until=None, limit=10.0):
    """Reads fd until until appears (its time, from now) or the end."""
    start, seen = time.monotonic(), b""
    while True:
        ready, _, _ = select.select([fd], [], [], limit)
        if not ready:
            return None
        try:
            data = os.read(fd, 65536)
        except OSError:  # the terminal's far side closed
            return None
        if not data:
            return None
        seen += data
        if until and until in seen:
            return time.monotonic() - start


def first_page_ms(argv):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.execv(argv[0], argv)
    shown = drain(fd, MARKER)
    took = (time.monotonic() - start) if shown is not None else None
    time.sleep(0.4)  # the audio opens meanwhile; quitting waits for it anyway
    os.write(fd, b"q\n")
    drain(fd)
    os.waitpid(pid, 0)
    os.close(fd)
    return took * 1000 if took is not None else float("nan")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    other = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    demo = os.path.join(build, "examples", "demo")
    programs = {"this": os.path.join(build, "src", "cli", "tsuzuri-cli")}
    if other:
        programs["other"] = other
    for name, path in programs.items():
        if not os.access(path, os.X_OK):
            sys.exit(f"terminal_first_page.py: {path} ({name}) is not a program")
    cases = {"music on page 1": [], "--no-audio": ["--no-audio"]}
    times = {}
    for _ in range(rounds):
        for case, extra in cases.items():
            for name, path in programs.items():
                times.setdefault((case, name), []).append(
                    first_page_ms([path, "play", *extra, demo]))
    for (case, name), runs in times.items():
        print(f"{case:16s} {name:5s} median {statistics.median(runs):6.1f} ms"
              f"  min {min(runs):6.1f}  max {max(runs):6.1f}  ({len(runs)} runs)")


if __name__ == "__main__":
    main()
