"""Writes JSON that people read: two-space indents, and anything short kept on one line.

Key order is the order the generator builds each dict in (name first, then placement, components,
children), so a file reads top-down the way an object is described and two runs write the same
bytes. A long list of plain values or vectors (a row of terrain heights, a road's points) is
filled across lines.
"""
import json
import os

WIDTH = 100
MIN_ROOM = 72


def _scalar(v):
    return not isinstance(v, (dict, list))


def _small(v):
    """A plain value or a short list of them (a vector, a colour, a waypoint)."""
    return _scalar(v) or (isinstance(v, list) and len(v) <= 4 and all(_scalar(x) for x in v))


def _compact(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def _fmt(v, indent, used):
    """`used` is how much of the current line the key before the value already takes."""
    one = _compact(v)
    # Deep lines may run past WIDTH a little rather than break a short value apart.
    if _scalar(v) or not v or used + len(one) <= max(WIDTH - indent, MIN_ROOM):
        return one
    pad = " " * (indent + 2)
    end = " " * indent
    if isinstance(v, dict):
        items = [f"{pad}{json.dumps(k)}: {_fmt(x, indent + 2, len(json.dumps(k)) + 2)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + end + "}"
    if all(_small(x) for x in v):
        lines, line = [], ""
        for x in map(_compact, v):
            if line and len(pad) + len(line) + len(x) + 2 > WIDTH:
                lines.append(line + ",")
                line = ""
            line = f"{line}, {x}" if line else x
        lines.append(line)
        return "[\n" + "\n".join(pad + l for l in lines) + "\n" + end + "]"
    return "[\n" + ",\n".join(pad + _fmt(x, indent + 2, 0) for x in v) + "\n" + end + "]"


def dumps(value):
    return _fmt(value, 0, 0) + "\n"


def write(root, rel, value):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(dumps(value))
