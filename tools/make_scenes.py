#!/usr/bin/env python3
"""Writes the game's generated assets: assets/build.json, the scene files, the templates and the
terrain heights. Their source is the package tools/scenes/ (docs/SCENES.md). Run it after editing:
    python3 tools/make_scenes.py             # into assets/
    python3 tools/make_scenes.py --out DIR   # elsewhere
    python3 tools/make_scenes.py --check     # fails, naming the files, when assets/ is not what it writes
"""
import argparse
import filecmp
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # keep the source tree free of caches

from scenes.build import GENERATED_FOLDERS, generate  # noqa: E402


def check(assets):
    """Regenerates into a temporary folder; returns the problems with the committed files."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        written = generate(tmp)
        for rel in written:
            committed = os.path.join(assets, rel)
            if not os.path.isfile(committed):
                problems.append(f"{rel}: missing (run tools/make_scenes.py)")
            elif not filecmp.cmp(committed, os.path.join(tmp, rel), shallow=False):
                problems.append(f"{rel}: differs from what tools/make_scenes.py writes")
        for folder in GENERATED_FOLDERS:
            for dirpath, _, files in os.walk(os.path.join(assets, folder)):
                for f in files:
                    rel = os.path.relpath(os.path.join(dirpath, f), assets).replace(os.sep, "/")
                    if rel not in written:
                        problems.append(f"{rel}: not written by tools/make_scenes.py (stale, or made by hand)")
    return sorted(problems)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the assets folder to write into")
    parser.add_argument("--check", action="store_true", help="compare the assets folder with a fresh run instead")
    args = parser.parse_args()
    if not args.check:
        generate(args.out)
        return 0
    problems = check(args.out)
    for p in problems:
        print(f"assets/{p}", file=sys.stderr)
    if problems:
        print(f"{len(problems)} generated file(s) out of date: edit tools/scenes/ and run tools/make_scenes.py",
              file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
