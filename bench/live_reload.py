#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The live preview's reload: from a save of the story source to the page shown.

    bench/live_reload.py [BUILD_DIR] [ROUNDS]

Plays the demo's source from record 2 (a page) with `tsuzuri --live --events -` under the offscreen
platform, saves it ROUNDS times (a comment line changed, in place) and times
each save until the restarted page's event arrives. Prints the median and the
worst, in milliseconds.
"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
demo = os.path.join(build, "examples", "demo")

with tempfile.TemporaryDirectory() as work:
    story = os.path.join(work, "demo")
    shutil.copytree(demo, story)
    source = os.path.join(story, "story.src")
    shutil.copy(os.path.join(root, "examples", "demo", "story.src"), source)
    with open(source, encoding="utf-8") as f:
        text = f.read()
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    player = subprocess.Popen(
        [os.path.join(build, "src", "desktop", "tsuzuri"), "--no-audio", "--live", source, "--start", "2",
         "--events", "-"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    out = player.stdout.fileno()

    def next_event(deadline=10.0):
        line = b""
        end = time.monotonic() + deadline
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([out], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                raise SystemExit("no event from the player")
            line += os.read(out, 1)
        return line

    while b'"ev":"refresh"' not in next_event():
        pass
    times = []
    for i in range(rounds):
        time.sleep(0.2)
        start = time.monotonic()
        with open(source, "w", encoding="utf-8") as f:
            f.write(text + "# save %d\n" % i)
        while b'"ev":"refresh"' not in next_event():
            pass
        times.append((time.monotonic() - start) * 1000)
    player.kill()
    print("live reload of the demo, save to page shown: median %.1f ms, worst %.1f ms (%d saves)"
          % (statistics.median(times), max(times), rounds))
