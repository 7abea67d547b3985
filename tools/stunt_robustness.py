#!/usr/bin/env python3
"""Rides every stunt level with the autoplay pilot from several starts beside each level's spawn
point, and prints a table of wins. A robustness check of the pilot and the courses, too long for
the test suite (a few minutes on one core with the release build):
    taskset -c 4-6 python3 tools/stunt_robustness.py                    # 30 levels x 6 starts
    python3 tools/stunt_robustness.py --levels 19 --offsets -0.6 0.6    # some of them
    python3 tools/stunt_robustness.py --jobs 3 --trailfire build/release/trailfire

Each run is a scenario script: the level loaded from its frontier, the bike moved OFFSET metres to
the right of the spawn point (across its heading; ahead of it with --ahead) after the level has placed it, the pilot on,
then the win panel awaited for --limit seconds of game time. The pilot's respawns (the control it
presses when it gets nowhere) are counted from the debug log.
"""
import argparse
import concurrent.futures
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
OFFSETS = (-3.0, -1.8, -0.6, 0.6, 1.8, 3.0)  # metres right of the spawn, over a 10 m road


def spawns(scene_file):
    """Each level's spawn pose (position, heading in degrees), in level order."""
    with open(scene_file) as f:
        scene = json.load(f)
    levels = next(o for o in scene["objects"] if o["name"] == "StuntLevels")["children"]
    out = []
    for level in levels:
        spawn = next(c for c in level["children"] if c["name"] == "Spawn")
        out.append((spawn["position"], spawn.get("rotation", [0, 0, 0])[1]))
    return out


def script(level, position, heading, offset, limit, ahead=False):
    a = math.radians(heading)
    if ahead:
        x = position[0] + math.sin(a) * offset
        z = position[2] + math.cos(a) * offset
    else:
        x = position[0] + math.cos(a) * offset
        z = position[2] - math.sin(a) * offset
    return "\n".join([
        'start "Stunt mod"',
        f'prefs.set "SelectedLevel" {level}',
        f'prefs.set "StuntLevel" {level}',
        'load "Stunt mod"',
        "frames 2",
        f'set "Player".position ({x:.3f},{position[1]:.3f},{z:.3f})',
        "pilot on",
        f'until active "Canvas/Win" == true {limit}',
        "print clock",
        'print "Player":MotorbikeController.crashes',
        "print log",
        "",
    ])


def ride(trailfire, path):
    p = subprocess.run([trailfire, "run", path], capture_output=True, text=True)
    text = p.stdout + p.stderr
    clock = re.search(r"clock = ([0-9.]+)", text)
    crashes = re.search(r"crashes = ([0-9]+)", text)
    respawns = text.count("pressing respawn")
    return p.returncode == 0, clock.group(1) if clock else "-", crashes.group(1) if crashes else "-", respawns


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--trailfire", default=os.path.join(ROOT, "build", "release", "trailfire"))
    parser.add_argument("--scene", default=os.path.join(ROOT, "assets", "scenes", "stunt_mod.json"))
    parser.add_argument("--levels", type=int, nargs="*", help="level indices (default: every level)")
    parser.add_argument("--offsets", type=float, nargs="*", default=list(OFFSETS))
    parser.add_argument("--limit", type=float, default=600.0, help="seconds of game time a run may take")
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--ahead", action="store_true", help="offsets along the spawn's heading instead of across")
    args = parser.parse_args()
    poses = spawns(args.scene)
    levels = args.levels if args.levels else list(range(len(poses)))
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        runs = {}
        for level in levels:
            position, heading = poses[level]
            for offset in args.offsets:
                path = os.path.join(tmp, f"level_{level}_{offset:+.1f}.scn")
                with open(path, "w") as f:
                    f.write(script(level, position, heading, offset, args.limit, args.ahead))
                runs[(level, offset)] = pool.submit(ride, args.trailfire, path)
        print("level | " + " | ".join(f"{o:+.1f} m" for o in args.offsets))
        print("---|" + "---|" * len(args.offsets))
        wins = 0
        for level in levels:
            cells = []
            for offset in args.offsets:
                won, clock, crashes, respawns = runs[(level, offset)].result()
                wins += won
                cell = f"{'win' if won else 'LOST'} {clock} s"
                if crashes not in ("-", "0"):
                    cell += f", {crashes} falls"
                if respawns:
                    cell += f", {respawns} respawns"
                cells.append(cell)
            print(f"{level} | " + " | ".join(cells))
        total = len(levels) * len(args.offsets)
        print(f"\n{wins} of {total} won")
    return 0 if wins == total else 1


if __name__ == "__main__":
    sys.exit(main())
