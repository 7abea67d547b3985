"""Interface helpers: rectangles, images, labels, and where the banners leave room.

Canvas units are those of a 1920x1080 reference canvas (match 0.5). The level asks for the top
banner while riding and for the corner rectangle while paused, so everything a player reads or taps
keeps out of both (docs/SCENES.md, "Room for the banners").
"""
from .common import obj

# The top banner is 32 of the 360 points of a landscape phone's height; the HUD starts below it.
SAFE_TOP = 0.1
# Panels sit at the left, clear of the corner rectangle that covers the right half at 16:9.
PANEL_LEFT = 80


def rect(anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchor_min": list(anchor_min), "anchor_max": list(anchor_max),
            "pivot": list(pivot), "position": list(position), "size": list(size)}


def full():
    return rect((0, 0), (1, 1), (0, 0))


def below_banner():
    """The part of the screen under the top banner."""
    return rect((0, SAFE_TOP), (1, 1), (0, 0))


def image(colour, **kw):
    c = {"type": "Image", "colour": colour}
    c.update(kw)
    return c


def text(t, size=40, colour="#ffffff", align="center", bold=False):
    return {"type": "Text", "text": t, "font_size": size, "colour": colour, "align": align, "bold": bold,
            "raycast_target": False}


def label(name, t, layout, size=40, colour="#ffffff", align="center", bold=False, **kw):
    return obj(name, [layout, text(t, size, colour, align, bold)], **kw)


def canvas(children, match=0.5):
    """`match` 1 keeps the full 1080 units of height at every aspect: a wider phone only adds room at
    the sides, so a layout made at 16:9 keeps its rows."""
    return obj("Canvas", [{"type": "Canvas", "reference_size": [1920, 1080], "match": match}], children)
