#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Exec -> window mapped and exec -> first page settled for several desktop
players and the bare Qt window, interleaved round by round on one private
Xvfb, with the peer harness's own watcher (../shared/peers). Made for a
before/after comparison: on a loaded machine the figures of two separate
harness runs drift more than a change moves them.

Usage:
  bench/desktop_first_page.py PEERS_OUT [--runs N] [--game storynomusic]
                              [--audio] NAME=BUILD_DIR [NAME=BUILD_DIR ...]

PEERS_OUT is the --out folder of an earlier run of the peer harness (it holds
bin/xwatch, bin/bareqt and the games); BUILD_DIR a Release build folder (or a
copy of its src/ and lib/). A page counts as settled after 0.5 s without a
change (the harness waits 1.5 s; a first page has no animation). Prints a
Markdown table: medians, and each player's ratio to the bare window.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = os.environ.get("PEERS_DIR", os.path.join(HERE, "..", "..", "shared", "peers"))
sys.path.insert(0, PEERS)
import measure  # noqa: E402  (the peer harness: Xvfb and its watcher)


def one_run(cmd, game, env, xwatch, grab_right):
    subprocess.run(["xdotool", "mousemove", "512", "384"], env=env, check=True)
    args = ["-s", "434x398"] + (["-r", "256"] if grab_right else [])
    watch = measure.Watch(xwatch, env, args)
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, cwd=game, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        mapped = watch.wait_for(lambda e: e[0] == "map", 20)
        frames = watch.settle(mapped[1] - 1e-6, 0.5, 20) if mapped else None
        if not frames:
            raise RuntimeError("%s: no first page" % cmd[0])
        return (mapped[1] - t0) * 1000, (frames[-1][1] - t0) * 1000
    finally:
        proc.kill()      # only the player this run started
        proc.wait()
        watch.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("peers_out")
    ap.add_argument("players", nargs="+", metavar="NAME=BUILD_DIR")
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--game", default="storynomusic")
    ap.add_argument("--audio", action="store_true", help="without --no-audio")
    a = ap.parse_args()
    game = os.path.join(a.peers_out, "tsuzuri", a.game)
    cmds = {}
    for entry in a.players:
        name, build = entry.split("=", 1)
        cmds[name] = [os.path.join(build, "src", "desktop", "tsuzuri")] + \
            ([] if a.audio else ["--no-audio"]) + ["."]
    cmds["bare Qt"] = [os.path.join(a.peers_out, "bin", "bareqt")]
    xvfb = measure.Xvfb(measure.free_display(170))
    env = dict(os.environ, DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb",
               SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
    env.pop("WAYLAND_DISPLAY", None)
    times = {name: ([], []) for name in cmds}
    try:
        for r in range(a.runs + 1):          # round 0 warms the caches
            for name, cmd in cmds.items():
                mapped, page = one_run(cmd, game, env, os.path.join(a.peers_out, "bin", "xwatch"),
                                       name != "bare Qt")
                if r:
                    times[name][0].append(mapped)
                    times[name][1].append(page)
    finally:
        xvfb.stop()
    bare = statistics.median(times["bare Qt"][1])
    print("| %s, %d rounds | exec → window mapped, ms | exec → first page settled, ms | ratio |"
          % (a.game + ("" if a.audio else ", --no-audio"), a.runs))
    print("|---|---|---|---|")
    for name, (mapped, page) in times.items():
        print("| %s | %.1f | %.1f | %.2fx |" % (name, statistics.median(mapped),
                                              statistics.median(page),
                                              statistics.median(page) / bare))


if __name__ == "__main__":
    main()
