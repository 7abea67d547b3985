#!/usr/bin/env python3
"""How long a start takes to show its first frame: from launching the game to the log line it
writes once the first frame is on screen (or, offscreen, finished) when
TRAILFIRE_MARK_FIRST_FRAME is set. The process's own wall time is
no measure of that: on a machine without a sound device its exit waits up to 100 ms for the sound
library's device-watching thread.

    tools/first_frame.py [--runs N] [--game PATH] [-- GAME OPTIONS...]
    tools/first_frame.py --runs 7 -- --offscreen --scene Gameplay

Prints each run's figure and the minimum and median, in milliseconds.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

MARK = b"first frame shown"


def one_run(game, options):
    start = time.perf_counter()
    env = dict(os.environ, TRAILFIRE_MARK_FIRST_FRAME="1")
    proc = subprocess.Popen([game, "--frames", "2", *options], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, env=env)
    shown = None
    for line in proc.stderr:
        if MARK in line:
            shown = time.perf_counter() - start
            break
    proc.stderr.close()
    proc.wait()
    return shown


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "release", "trailfire"))
    parser.add_argument("options", nargs="*")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    if not os.access(args.game, os.X_OK):
        parser.error(f"no game at {args.game}: build the release first")
    figures = []
    for i in range(args.runs):
        shown = one_run(args.game, args.options)
        if shown is None:
            sys.exit(f"run {i + 1}: the game ended without showing a frame")
        figures.append(shown * 1000.0)
        print(f"run {i + 1}: first frame after {figures[-1]:.1f} ms")
    print(f"min {min(figures):.1f} ms, median {statistics.median(figures):.1f} ms over {len(figures)} runs")


if __name__ == "__main__":
    main()
