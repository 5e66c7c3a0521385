"""The browser build's figures: download size (as built and gzip-compressed), time to the
first drawn frame, CPU per frame and memory in headless chromium (SwiftShader), beside the
desktop window's on the same machine.

    python3 bench/web_figures.py [--page build/web] [--zepholt build/dev/app/zepholt]
                                 [--scene level_1] [--seconds 10] [--size 1280x720]

The window run needs a display (DISPLAY, e.g. under Xvfb with LIBGL_ALWAYS_SOFTWARE=1).
"""

import argparse
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Browser, Server  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")


def process_tree(root):
    """The pids of `root` and every process below it."""
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/stat" % name) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents[int(name)] = int(fields[1])
            except OSError:
                pass
    tree, grew = {root}, True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in tree and pid not in tree:
                tree.add(pid)
                grew = True
    return tree


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICK


def rss_megabytes(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/status" % pid) as f:
                m = re.search(r"VmRSS:\s+(\d+)", f.read())
            total += int(m.group(1)) if m else 0
        except OSError:
            pass
    return total / 1024


def sizes(page):
    print("download (as built / gzip -9):")
    total_raw = total_gz = 0
    for name in ("index.html", "zepholt.js", "zepholt.wasm", "zepholt.data"):
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print("  %-13s %10d B  %10d B" % (name, len(data), gz))
    print("  %-13s %10d B  %10d B" % ("all", total_raw, total_gz))


def browser_figures(page, scene, seconds, width, height):
    with Server(page) as server, tempfile.TemporaryDirectory() as profile, \
            Browser(profile, width, height) as browser:
        p = browser.page()
        p.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
               deviceScaleFactor=1, mobile=False)
        p.call("Page.navigate", url=server.url("index.html"))
        p.wait_for("window.zepholtState && zepholtState.frames > 0", 120, "the first frame")
        first = p.evaluate("zepholtState.firstFrameMs")
        print("browser, entry screen: first drawn frame %.0f ms after the page was asked for"
              % first)
        p.call("Page.navigate", url=server.url("index.html?scene=" + scene))
        p.wait_for("window.zepholtState && zepholtState.frames > 30", 120, "the level")
        pids = process_tree(browser.process.pid)
        f0, b0 = p.evaluate("[zepholtState.frames, zepholtState.busyMs]")
        c0 = cpu_seconds(pids)
        time.sleep(seconds)
        f1, b1 = p.evaluate("[zepholtState.frames, zepholtState.busyMs]")
        c1 = cpu_seconds(pids)
        frames = max(f1 - f0, 1)
        heap = p.evaluate("HEAP8.length") / (1 << 20)
        print("browser, %s at %dx%d: %.1f frames/s, %.1f ms CPU per frame (all of chromium's "
              "processes), %.2f ms of it in the game's own frame code; memory: %.0f MB "
              "resident in chromium's processes, %.0f MB WebAssembly heap"
              % (scene, width, height, frames / seconds, 1000 * (c1 - c0) / frames,
                 (b1 - b0) / frames, rss_megabytes(pids), heap))


def window_figures(zepholt, scene, width, height):
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", ALSOFT_DRIVERS="null")
    start = time.monotonic()
    subprocess.run([zepholt, "--frames", "1", "--screen", "%dx%d" % (width, height)],
                   env=env, check=True, capture_output=True)
    print("window, entry screen: start to first frame and exit %.0f ms"
          % (1000 * (time.monotonic() - start)))
    start = time.monotonic()
    done = subprocess.run([zepholt, "--scene", scene, "--frames", "300", "--no-vsync",
                           "--screen", "%dx%d" % (width, height), "--summary"],
                          env=env, check=True, capture_output=True, text=True)
    wall = time.monotonic() - start
    summary = [l for l in (done.stdout + done.stderr).splitlines() if "CPU ms per frame" in l]
    print("window, %s at %dx%d: 300 frames in %.1f s; %s"
          % (scene, width, height, wall, summary[-1] if summary else "?"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default="build/web")
    parser.add_argument("--zepholt", default="build/dev/app/zepholt")
    parser.add_argument("--scene", default="level_1")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--size", default="1280x720")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    sizes(args.page)
    browser_figures(args.page, args.scene, args.seconds, width, height)
    if os.environ.get("DISPLAY") and os.path.exists(args.zepholt):
        window_figures(args.zepholt, args.scene, width, height)
    else:
        print("window: not measured (no DISPLAY or no %s)" % args.zepholt)


if __name__ == "__main__":
    main()
