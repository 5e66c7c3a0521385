#!/usr/bin/env python3
"""The autopilot on layouts it has never seen: scripts/make_levels writes random levels of
every kind from a seed (roads turning either way, hills, gates and barriers, bays ahead and
bays backed into, square or turned to the road, side-on bays, trailers to hitch, square
behind the truck or a little aside and turned, numbered and identical loads) into a scratch
content folder beside the game's own prefabs and pictures, and each must be won. Prints one line
per kind and exits 1 if any level was not won.

Options: --zepholt PATH, --seed N (default 26), --count N per kind (default 20), --jobs N.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")


def play(zepholt, content, n):
    report = os.path.join(content, "report_%d.json" % n)
    done = subprocess.run([zepholt, "--headless", "--content", content, "--scene", "level_%d" % n,
                           "--autopilot", "--report", report], capture_output=True, text=True)
    if done.returncode != 0:
        return n, "error: " + done.stderr.strip()
    with open(report) as f:
        r = json.load(f)
    label = next((o.get("text") for o in r["objects"]
                  if o["path"] == "Level/Results/ResultLabel"), "")
    # The results panel's label: a win's praise, or why the run was lost.
    won = label not in ("", "Time Out!", "Cargo !! Crashed!")
    return n, "" if won else (label or "not finished")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zepholt", default=os.path.join(ROOT, "build", "dev", "app", "zepholt"))
    ap.add_argument("--seed", type=int, default=26)
    ap.add_argument("--count", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=max(2, min(8, os.cpu_count() or 2)))
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as content:
        for part in os.listdir(CONTENT):
            if part != "scenes":
                os.symlink(os.path.join(CONTENT, part), os.path.join(content, part))
        out = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "make_levels"),
                              "--random", str(args.seed), "--count", str(args.count),
                              "--out", content], capture_output=True, text=True, check=True)
        written = json.loads(out.stdout)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = dict(pool.map(lambda n: play(args.zepholt, content, n),
                                    [n for ns in written.values() for n in ns]))
    failed = 0
    for kind, ns in written.items():
        lost = ["level_%d: %s" % (n, results[n]) for n in ns if results[n]]
        failed += len(lost)
        print("%-10s %d of %d won%s" % (kind, len(ns) - len(lost), len(ns),
                                        ("; " + "; ".join(lost[:5])[:2000]) if lost else ""))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
