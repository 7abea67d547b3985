"""Writes the generated JSON without whitespace: the game reads these files at every scene load, and
indentation was over half of their bytes and a sixth of the parse. `python3 -m json.tool FILE` shows
one indented.

Key order is the order the generator builds each dict in (name first, then placement, components,
children), so two runs write the same bytes.
"""
import json
import os


def dumps(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False) + "\n"


def write(root, rel, value):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(value))
