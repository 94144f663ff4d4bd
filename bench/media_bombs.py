#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Peak memory and quit latency of the native players on a story whose sound
# or music would take too much of them: a 2 KB WAV claiming 1 Hz, a 100 MB
# MIDI file, a 4 MiB one (the largest the players open) and a folder of 30 of
# those (which the audio looks through as it opens). Each player quits at a
# given moment: `q` for tsuzuri-cli play, Ctrl+Q through XTest on a private
# Xvfb for the desktop player; the latency runs from that key to the exit
# (the desktop's includes its start-up when the key comes before its window).
# Peak RSS is /usr/bin/time -v's. SDL plays to its dummy driver.
# Usage: bench/media_bombs.py BUILD_DIR [OTHER_BUILD_DIR]
# With OTHER_BUILD_DIR (say, a build of an older tree) both are measured in
# the same run, one after the other for each case.
import ctypes
import os
import re
import signal
import struct
import subprocess
import sys
import tempfile
import time


def wav(rate, data_bytes):
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt
    body += b"data" + struct.pack("<I", data_bytes) + bytes([128]) * data_bytes
    return b"RIFF" + struct.pack("<I", len(body)) + body


def midi(size):
    notes = bytes([0x01, 0x90, 60, 100, 0x01, 0x80, 60, 0]) * (size // 8)
    track = b"\x00\xC0\x00" + notes + b"\x00\xFF\x2F\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track))
            + track)


def story(root, name, script, files):
    folder = os.path.join(root, name)
    os.makedirs(folder)
    with open(os.path.join(folder, "story.src"), "w", encoding="utf-8") as out:
        out.write(script + "\n")
    for file_name, data in files.items():
        with open(os.path.join(folder, file_name), "wb") as out:
            out.write(data)
    return os.path.join(folder, "story.src")


def ctrl_q():
    """Ctrl+Q with the pointer over the middle of the screen (no window manager:
    the keyboard follows the pointer)."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_int, ctypes.c_ulong]
    display = x11.XOpenDisplay(None)
    xtst.XTestFakeMotionEvent(display, -1, 640, 512, 0)
    ctrl, q = x11.XKeysymToKeycode(display, 0xFFE3), x11.XKeysymToKeycode(display, ord("q"))
    for code, down in ((ctrl, 1), (q, 1), (q, 0), (ctrl, 0)):
        xtst.XTestFakeKeyEvent(display, code, down, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def measure(build, player, src, quit_after):
    """(peak RSS in MiB, quit latency in ms): from the first key to the exit. The
    desktop gets Ctrl+Q again every 50 ms: a key before its window is up does
    nothing."""
    if player == "play":
        argv = [os.path.join(build, "src/cli/tsuzuri-cli"), "play", src]
    else:
        argv = [os.path.join(build, "src/desktop/tsuzuri"), src]
    # A session of its own, so that a player that outlives the run is ended with its timer.
    proc = subprocess.Popen(["/usr/bin/time", "-v"] + argv, stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            start_new_session=True)
    time.sleep(quit_after)
    sent = time.monotonic()
    if player == "play":
        proc.stdin.write(b"q\n")
        proc.stdin.flush()
    else:
        while proc.poll() is None and time.monotonic() - sent < 60:
            ctrl_q()
            try:
                proc.wait(timeout=0.05)
            except subprocess.TimeoutExpired:
                pass
    try:
        err = proc.communicate(timeout=60)[1].decode(errors="replace")
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)  # the group this run started
        err = proc.communicate()[1].decode(errors="replace")
    latency = (time.monotonic() - sent) * 1000
    found = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    return (int(found.group(1)) / 1024 if found else float("nan")), latency


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: bench/media_bombs.py BUILD_DIR [OTHER_BUILD_DIR]")
    builds = sys.argv[1:3]
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    os.environ.pop("QT_QPA_PLATFORM", None)
    display = ":%d" % (150 + os.getpid() % 50)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = display
    time.sleep(1)
    try:
        with tempfile.TemporaryDirectory(prefix="tsuzuri-bombs-") as root:
            big = midi(4 * 1024 * 1024 - 64)
            cases = [
                ("2 KB WAV at 1 Hz", story(root, "wav", "\\WPslow.wav/音\\P終\\P",
                                             {"slow.wav": wav(1, 2048)}), [2.0]),
                ("100 MB MIDI", story(root, "huge", "\\MPhuge.mid/曲\\P終\\P",
                                      {"huge.mid": midi(100_000_000)}), [0.3, 2.0, 6.0]),
                ("4 MiB MIDI", story(root, "big", "\\MPbig.mid/曲\\P終\\P", {"big.mid": big}),
                 [0.3, 2.0]),
                ("30 more 4 MiB MIDI files beside it",
                 story(root, "many", "\\MPbig.mid/曲\\P終\\P",
                       dict({"big.mid": big}, **{"p%d.mid" % i: big for i in range(30)})),
                 [0.1, 0.3, 1.0]),
            ]
            print("| story | player | quit at | " + " | ".join(
                "peak RSS, quit (%s)" % b for b in builds) + " |")
            print("|---|---|---|" + "---|" * len(builds))
            for label, src, moments in cases:
                for player in ("play", "desktop"):
                    for moment in moments:
                        cells = []
                        for build in builds:
                            rss, latency = measure(build, player, src, moment)
                            cells.append("%.0f MiB, %.0f ms" % (rss, latency))
                        print("| %s | %s | %.1f s | %s |" % (label, player, moment,
                                                            " | ".join(cells)), flush=True)
    finally:
        xvfb.terminate()  # only the server this run started
        xvfb.wait()


if __name__ == "__main__":
    main()
