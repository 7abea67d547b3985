"""The game's low-poly models, written to assets/meshes/NAME.json as part lists ({"shape": "parts"}).

Every model is put together here from boxes (tapered into wedges), cylinders (cones) and
low-poly spheres, each with its own colour; the engine flat-shades them, so the facets read as the
style. Nothing is downloaded: edit a model below and run tools/make_scenes.py.

A model is split by the material it is drawn with. Materials the game repaints (the bike's three,
which the garage paints; rock, tree and bush, which the weather retextures) keep their own parts,
mostly in white so the material's colour or texture shows; everything else is drawn with
"materials/model" (plain white), so the part colours here are the colours seen. Coordinates are
in the axes of the object that draws the mesh: +X right, +Y up, +Z forward, metres.
"""
import math

from .stunt_course import RAIL_KINDS, rail_points

# One palette for the whole game, so models sit together in any level.
TYRE = "#2b2c30"
RIM = "#c8ccd3"
HUB = "#7d838c"
STEEL = "#9aa1ab"
DARK_STEEL = "#4a5059"
BLACK = "#1d1e22"
SUIT = "#2858b0"
SUIT_DARK = "#1a3a7a"
BOOT = "#26272b"
HELMET = "#f4c531"
VISOR = "#1b2633"
ENEMY_PAINT = "#4a515c"
ENEMY_ACCENT = "#d4462b"
ENEMY_SUIT = "#7c2420"
ENEMY_SUIT_DARK = "#4a1614"
ENEMY_HELMET = "#2d2f33"
LAMP = "#ffe7a0"
TAIL_LAMP = "#e0301e"
BARREL_RED = "#c4362a"
BARREL_BAND = "#f1c22d"
BARREL_TOP = "#8f2a20"
WOOD = "#c18c4a"
WOOD_DARK = "#8a5c2c"
BARK = "#6b4a2b"
BARK_DARK = "#553a21"
RAMP_WOOD = "#b88749"
RAMP_EDGE = "#e8b23a"


def r3(v):
    return [round(x, 3) for x in v]


def box(size, at=(0, 0, 0), colour="#ffffff", rot=None, top=None, shift=None):
    p = {"shape": "box", "size": r3(size), "position": r3(at), "colour": colour}
    if rot:
        p["rotation"] = r3(rot)
    if top:
        p["top"] = r3(top)
    if shift:
        p["shift"] = r3(shift)
    return p


def cyl(radius, height, at=(0, 0, 0), colour="#ffffff", rot=None, segments=10, radius_top=None):
    p = {"shape": "cylinder", "radius": round(radius, 3), "height": round(height, 3), "segments": segments,
         "position": r3(at), "colour": colour}
    if rot:
        p["rotation"] = r3(rot)
    if radius_top is not None:
        p["radius_top"] = round(radius_top, 3)
    return p


def ball(radius, at=(0, 0, 0), colour="#ffffff", segments=8, rings=6, scale=None, jitter=0.0, seed=0):
    p = {"shape": "sphere", "radius": round(radius, 3), "segments": segments, "rings": rings,
         "position": r3(at), "colour": colour}
    if scale:
        p["scale"] = r3(scale)
    if jitter:
        p["jitter"] = jitter
        p["seed"] = seed
    return p


def limb(a, b, thickness, colour, depth=None):
    """A box from point a to point b (its length along the line), for tubes, forks and limbs."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1] / length))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return box([thickness, length, depth or thickness], mid, colour, rot=[pitch, yaw, 0])


def moved(parts, offset):
    """Parts drawn in a bike's axes, shifted into the axes of the child object that draws them."""
    out = []
    for p in parts:
        q = dict(p)
        q["position"] = r3([p["position"][i] - offset[i] for i in range(3)])
        out.append(q)
    return out


# ---- wheels: drawn by objects turned [0, 0, 90], so the axle is the mesh's Y ----

def wheel(radius, width, rim=RIM):
    """A tyre, a dark wheel disc, three spokes standing proud of it (so a turning wheel is seen to
    turn) and the hub."""
    spokes = [box([0.04, width + 0.06, radius * 1.3], colour=rim, rot=[0, a, 0]) for a in (0, 60, 120)]
    return [
        cyl(radius, width, colour=TYRE, segments=14),
        cyl(radius * 0.7, width + 0.03, colour=DARK_STEEL, segments=14),
        cyl(radius * 0.2, width + 0.1, colour=HUB, segments=8),
    ] + spokes


# ---- the motorbikes, in the bike's axes (wheels at z = +-0.75, radius 0.38) ----

def bike_paint_parts():
    """The painted shell: tank, side covers, tail, fenders and the number board."""
    return [
        box([0.44, 0.26, 0.62], [0, 1.02, 0.22], top=[0.8, 0.8], shift=[0, -0.04]),  # tank
        box([0.36, 0.16, 0.4], [0, 1.12, 0.28], top=[0.7, 0.7]),  # tank top
        box([0.38, 0.3, 0.55], [0, 0.93, -0.38], top=[0.85, 1.1], shift=[0, -0.06]),  # side covers
        box([0.26, 0.14, 0.5], [0, 1.08, -0.72], top=[0.7, 1.0], shift=[0, -0.1]),  # tail
        box([0.2, 0.05, 0.55], [0, 0.86, 0.85], rot=[-12, 0, 0]),  # front fender
        box([0.24, 0.04, 0.45], [0, 0.86, -0.95], rot=[20, 0, 0]),  # rear fender
        box([0.28, 0.22, 0.05], [0, 1.3, 0.68], rot=[-18, 0, 0], top=[0.75, 1.0]),  # number board
    ]


def bike_trim_parts():
    """Seat, engine, radiator shrouds, grips: the dark parts."""
    return [
        box([0.3, 0.1, 0.62], [0, 1.13, -0.38], top=[0.85, 0.95]),  # seat
        box([0.3, 0.34, 0.42], [0, 0.66, 0.02], top=[0.9, 0.85]),  # engine block
        box([0.34, 0.16, 0.2], [0, 0.62, 0.25], colour="#d0d0d0"),  # cylinder head
        box([0.46, 0.22, 0.06], [0, 0.95, 0.45], rot=[-10, 0, 0]),  # radiator shrouds
        cyl(0.035, 0.12, [0.4, 1.2, 0.56], rot=[0, 0, 90], segments=6),  # grips
        cyl(0.035, 0.12, [-0.4, 1.2, 0.56], rot=[0, 0, 90], segments=6),
    ]


def bike_metal_parts():
    """Frame tubes, forks, swingarm, bars and the exhaust."""
    return [
        limb([0, 1.02, 0.5], [0, 0.55, -0.05], 0.06, STEEL),  # down tube
        limb([0, 1.05, 0.5], [0, 1.0, -0.3], 0.06, STEEL),  # top rail
        limb([0.1, 1.15, 0.6], [0.1, 0.38, 0.75], 0.06, RIM),  # forks
        limb([-0.1, 1.15, 0.6], [-0.1, 0.38, 0.75], 0.06, RIM),
        limb([0.13, 0.55, -0.05], [0.13, 0.38, -0.75], 0.05, DARK_STEEL),  # swingarm
        limb([-0.13, 0.55, -0.05], [-0.13, 0.38, -0.75], 0.05, DARK_STEEL),
        box([0.8, 0.04, 0.04], [0, 1.2, 0.56]),  # bars
        limb([0.17, 0.6, 0.22], [0.2, 0.85, -0.55], 0.07, "#cfd3d9"),  # exhaust pipe
        cyl(0.07, 0.3, [0.2, 0.9, -0.68], rot=[80, 0, 0], segments=8, colour="#6d727a"),  # silencer
    ]


def rider_parts(helmet, visor, suit, suit_dark):
    """A rider in the pose of the "Rider" object (tilted 18 degrees forward, origin at the chest),
    arms reaching to the bars and knees gripping the tank."""
    return [
        box([0.42, 0.5, 0.26], [0, 0.05, 0], suit, top=[1.05, 0.9]),  # torso
        box([0.36, 0.18, 0.26], [0, -0.28, -0.02], colour=suit_dark),  # hips
        box([0.3, 0.12, 0.2], [0, 0.15, -0.16], colour=suit_dark),  # back plate
        ball(0.2, [0, 0.5, 0.04], helmet, segments=10, rings=7, scale=[1, 1, 1.1]),  # helmet
        box([0.26, 0.1, 0.06], [0, 0.5, 0.24], visor, rot=[-8, 0, 0]),  # visor
        box([0.12, 0.05, 0.14], [0, 0.66, 0.18], helmet, rot=[-15, 0, 0]),  # peak
        limb([0.2, 0.25, 0.05], [0.28, -0.05, 0.32], 0.1, suit),  # upper arms
        limb([-0.2, 0.25, 0.05], [-0.28, -0.05, 0.32], 0.1, suit),
        limb([0.28, -0.05, 0.32], [0.38, -0.08, 0.72], 0.09, suit_dark),  # forearms
        limb([-0.28, -0.05, 0.32], [-0.38, -0.08, 0.72], 0.09, suit_dark),
        box([0.1, 0.1, 0.12], [0.38, -0.09, 0.74], BOOT),  # gloves
        box([0.1, 0.1, 0.12], [-0.38, -0.09, 0.74], BOOT),
        limb([0.15, -0.32, -0.02], [0.22, -0.36, 0.42], 0.14, suit),  # thighs
        limb([-0.15, -0.32, -0.02], [-0.22, -0.36, 0.42], 0.14, suit),
        limb([0.22, -0.36, 0.42], [0.2, -0.85, 0.3], 0.12, suit_dark),  # shins
        limb([-0.22, -0.36, 0.42], [-0.2, -0.85, 0.3], 0.12, suit_dark),
        box([0.12, 0.12, 0.24], [0.2, -0.9, 0.36], BOOT),  # boots
        box([0.12, 0.12, 0.24], [-0.2, -0.9, 0.36], BOOT),
    ]


# The guns on the bike: a mount, two barrel clusters (the "Spin" objects spin them).
def gun_mount_parts(width, depth):
    return [
        box([width, 0.1, depth], colour=DARK_STEEL, top=[0.9, 0.9]),
        box([width * 0.3, 0.16, depth * 0.6], [0, 0.08, -0.05], colour=BLACK),
    ]


def gun_barrels_parts(radius, length):
    """Along the mesh's Y (the "Spin" objects are turned [90, 0, 0])."""
    r = radius * 0.45
    return [cyl(radius * 1.1, length * 0.25, [0, -length * 0.3, 0], BLACK, segments=8)] + [
        cyl(r, length, [math.cos(a) * radius * 0.55, 0, math.sin(a) * radius * 0.55], "#3a3d43", segments=6)
        for a in (0.0, 2.094, 4.189)] + [cyl(radius * 0.9, 0.05, [0, length * 0.45, 0], STEEL, segments=8)]


# ---- the enemy car, in the body's axes: the ground at y = 0, wheels of 0.42 at x = +-1, z = +-1.4 ----

def car_paint_parts():
    """The enemy car's body: a chunky armoured pickup with a sloped bonnet and an open bed."""
    return [
        box([2.0, 0.5, 4.2], [0, 0.53, 0], ENEMY_PAINT),  # lower body
        box([1.96, 0.18, 1.45], [0, 0.87, 1.35], ENEMY_PAINT, top=[0.96, 0.85], shift=[0, -0.08]),  # bonnet
        box([0.14, 0.2, 1.5], [0.93, 0.88, -1.3], ENEMY_PAINT),  # bed walls
        box([0.14, 0.2, 1.5], [-0.93, 0.88, -1.3], ENEMY_PAINT),
        box([2.0, 0.2, 0.12], [0, 0.88, -2.04], ENEMY_PAINT),
        box([0.03, 0.14, 4.0], [1.0, 0.6, 0], ENEMY_ACCENT),  # side stripes
        box([0.03, 0.14, 4.0], [-1.0, 0.6, 0], ENEMY_ACCENT),
        box([0.5, 0.03, 1.3], [0, 0.975, 1.35], ENEMY_ACCENT, top=[1.0, 0.85], shift=[0, -0.08]),  # bonnet stripe
    ]


def car_trim_parts():
    """Bumpers, grille, lamps, arches and a roll bar: drawn with the plain model material."""
    arches = [box([0.16, 0.12, 1.15], [x * 1.0, 0.8, z], BLACK, top=[1.0, 0.8]) for x in (-1, 1) for z in (1.4, -1.4)]
    return arches + [
        box([2.1, 0.22, 0.24], [0, 0.38, 2.14], BLACK),  # front bumper
        box([2.1, 0.22, 0.24], [0, 0.38, -2.14], BLACK),  # rear bumper
        box([1.1, 0.24, 0.05], [0, 0.62, 2.11], DARK_STEEL),  # grille
        box([0.32, 0.14, 0.05], [0.76, 0.66, 2.11], LAMP),  # headlamps
        box([0.32, 0.14, 0.05], [-0.76, 0.66, 2.11], LAMP),
        box([0.28, 0.12, 0.05], [0.78, 0.66, -2.11], TAIL_LAMP),  # tail lamps
        box([0.28, 0.12, 0.05], [-0.78, 0.66, -2.11], TAIL_LAMP),
        limb([0.85, 0.96, -1.45], [0.85, 1.42, -1.5], 0.08, DARK_STEEL),  # roll bar
        limb([-0.85, 0.96, -1.45], [-0.85, 1.42, -1.5], 0.08, DARK_STEEL),
        box([1.78, 0.08, 0.08], [0, 1.42, -1.5], DARK_STEEL),
        box([1.7, 0.04, 1.4], [0, 0.79, -1.3], "#2a2c30"),  # bed floor
    ]


def car_cabin_parts():
    """The glass cabin, in the "Cabin" object's axes (0.7 up and 0.3 back in the body)."""
    return [
        box([1.8, 0.38, 1.9], [0, 0.27, 0.0], "#2b3e52", top=[0.9, 0.74], shift=[0, -0.1]),
        box([1.66, 0.05, 1.42], [0, 0.485, -0.1], ENEMY_PAINT),  # roof
        limb([0.84, 0.1, 0.93], [0.76, 0.47, 0.6], 0.07, ENEMY_PAINT),  # screen pillars
        limb([-0.84, 0.1, 0.93], [-0.76, 0.47, 0.6], 0.07, ENEMY_PAINT),
    ]


def enemy_bike_paint_parts():
    """An enemy motorbike's shell: the bike's own shape in the enemies' colours."""
    colours = [ENEMY_PAINT, ENEMY_ACCENT, ENEMY_PAINT, ENEMY_ACCENT, ENEMY_PAINT, ENEMY_PAINT, ENEMY_ACCENT]
    return [dict(p, colour=c) for p, c in zip(bike_paint_parts(), colours)]


# ---- props ----

def barrel_parts():
    """An explosive oil drum, 0.9 across and 1.3 tall, centred (the "Model" object sits at its middle)."""
    return [
        cyl(0.45, 1.3, colour=BARREL_RED, segments=12),
        cyl(0.47, 0.1, [0, 0.42, 0], BARREL_TOP, segments=12),
        cyl(0.47, 0.1, [0, -0.42, 0], BARREL_TOP, segments=12),
        cyl(0.462, 0.3, [0, 0, 0], BARREL_BAND, segments=12),
        cyl(0.4, 0.04, [0, 0.66, 0], "#a9aeb5", segments=12),
        cyl(0.06, 0.06, [0.2, 0.68, 0.1], "#5a5f66", segments=6),
    ]


def crate_parts():
    """A wooden supply crate, 1.2 on each side, centred, with planks and a frame."""
    s = 1.2
    parts = [box([s - 0.04] * 3, colour=WOOD)]
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                size = [0.12, 0.12, 0.12]
                size[axis] = s
                at = [0.0, 0.0, 0.0]
                others = [i for i in range(3) if i != axis]
                at[others[0]] = a * (s / 2 - 0.05)
                at[others[1]] = b * (s / 2 - 0.05)
                parts.append(box(size, at, WOOD_DARK))
    for side in (-1, 1):  # diagonal braces on two faces
        parts.append(box([0.1, s * 1.25, 0.05], [0, 0, side * (s / 2 + 0.005)], WOOD_DARK, rot=[0, 0, 45]))
        parts.append(box([0.05, s * 1.25, 0.1], [side * (s / 2 + 0.005), 0, 0], WOOD_DARK, rot=[45, 0, 0]))
    return parts


def tree_trunk_parts():
    """A trunk 1 tall, centred: the tree's "Model" object stretches it to the tree's height."""
    return [cyl(0.32, 1.0, colour=BARK, segments=7, radius_top=0.2),
            cyl(0.4, 0.06, [0, -0.47, 0], BARK_DARK, segments=7, radius_top=0.33)]


def tree_crown_parts(radius):
    """Three stacked cones of a pine, white so the level's tree texture colours them."""
    return [
        cyl(radius * 1.05, radius * 0.9, [0, -radius * 0.55, 0], "#d8d8d8", segments=8, radius_top=radius * 0.45),
        cyl(radius * 0.85, radius * 0.95, [0, radius * 0.1, 0], "#ececec", segments=8, radius_top=radius * 0.3),
        cyl(radius * 0.6, radius * 1.1, [0, radius * 0.8, 0], "#ffffff", segments=8, radius_top=0.0),
    ]


def rock_parts(seed):
    """A lumpy boulder in a unit box (the rock objects scale it), plus a smaller stone beside it."""
    return [
        ball(0.62, [0, 0.0, 0], "#ffffff", segments=7, rings=5, scale=[1.0, 0.78, 1.05], jitter=0.22, seed=seed),
        ball(0.3, [0.5, -0.2, 0.35], "#d9d9d9", segments=6, rings=4, jitter=0.25, seed=seed + 1),
    ]


def bush_parts(seed):
    """A clump of three lumps in a unit sphere's room."""
    return [
        ball(0.75, [0, 0, 0], "#ffffff", segments=7, rings=5, jitter=0.18, seed=seed),
        ball(0.5, [0.55, -0.15, 0.2], "#e2e2e2", segments=6, rings=4, jitter=0.2, seed=seed + 1),
        ball(0.45, [-0.45, -0.2, -0.3], "#f0f0f0", segments=6, rings=4, jitter=0.2, seed=seed + 2),
    ]


def ramp_parts():
    """A wooden kicker in a unit box, standing on y = 0 and rising towards +Z; a ramp object scales
    it to its width, height and length. Painted edges and lip show where to ride."""
    return [
        box([1.0, 1.0, 1.0], [0, 0.5, 0], RAMP_WOOD, top=[1.0, 0.02], shift=[0, 0.49]),
        box([0.06, 1.0, 1.0], [0.48, 0.5, 0], RAMP_EDGE, top=[1.0, 0.02], shift=[0, 0.49]),
        box([0.06, 1.0, 1.0], [-0.48, 0.5, 0], RAMP_EDGE, top=[1.0, 0.02], shift=[0, 0.49]),
        box([1.0, 1.0, 0.04], [0, 0.5, 0.5], WOOD_DARK),
    ]


def stage_floor_parts():
    """The garage's turntable: a dark disc with a lit orange rim and a lighter top."""
    return [
        cyl(1.8, 0.1, colour="#2f343d", segments=28),
        cyl(1.84, 0.06, [0, -0.01, 0], "#f2a22c", segments=28),
        cyl(1.5, 0.012, [0, 0.05, 0], "#474e5a", segments=28),
    ]


FLAG_ORANGE = "#ff8a1f"
FLAG_YELLOW = "#ffd23a"
CHECK_DARK = "#16171a"
CHECK_LIGHT = "#f4f4f0"
RAIL_STEEL = "#c0c6cc"
RAIL_RED = "#d8342c"
CONCRETE = "#b9b4aa"


def _flag(at, colour, facing=1):
    """A pennant on a pole standing at `at`: a thin wedge pointing out to the side `facing`."""
    x, y, z = at
    return [
        cyl(0.05, 1.6, [x, y + 0.8, z], STEEL, segments=6),
        ball(0.09, [x, y + 1.65, z], FLAG_YELLOW, segments=6, rings=4),
        box([0.7, 1.0, 0.04], [x + facing * 0.4, y + 1.15, z], colour, rot=[0, 0, -90 * facing], top=[0.02, 1.0]),
    ]


def checkpoint_gate_parts(half_width=5.0, height=6.0):
    """A checkpoint's arch across the road, in white so its material (blue, then green once it is
    reached) shows: two tapered posts on footings, a beam and a sign panel under it."""
    parts = []
    for x in (-half_width, half_width):
        parts += [
            box([0.9, 0.35, 0.9], [x, 0.17, 0], "#d8d8d8", top=[0.8, 0.8]),
            cyl(0.26, height, [x, height / 2, 0], "#ffffff", segments=8, radius_top=0.18),
            box([0.5, 0.5, 0.5], [x, height + 0.05, 0], "#e6e6e6"),
        ]
    parts += [
        box([2 * half_width + 0.6, 0.45, 0.4], [0, height, 0], "#ffffff"),
        box([2 * half_width * 0.7, 1.1, 0.14], [0, height - 0.85, 0], "#f0f0f0"),
        box([2 * half_width * 0.66, 0.22, 0.18], [0, height - 0.85, 0], "#c8c8c8"),
    ]
    return parts


def checkpoint_flags_parts(half_width=5.0, height=6.0):
    """The arch's pennants, drawn in their own colours above the posts."""
    return _flag([-half_width, height + 0.3, 0], FLAG_ORANGE, -1) + _flag([half_width, height + 0.3, 0], FLAG_ORANGE, 1)


def _chequer(width, height, cols, rows, at, depth=0.16, vertical=True):
    """A chequered board of `cols` by `rows` cells, centred at `at`: upright (a banner) or lying
    flat (a line on the road)."""
    cw, ch = width / cols, height / rows
    out = []
    for c in range(cols):
        for r in range(rows):
            colour = CHECK_DARK if (c + r) % 2 else CHECK_LIGHT
            x = at[0] - width / 2 + cw * (c + 0.5)
            if vertical:
                out.append(box([cw, ch, depth], [x, at[1] - height / 2 + ch * (r + 0.5), at[2]], colour))
            else:
                out.append(box([cw, depth, ch], [x, at[1], at[2] - height / 2 + ch * (r + 0.5)], colour))
    return out


def finish_gate_parts(half_width, height, line_width, line_depth):
    """A finish gate: red and white posts, a chequered banner between them with flags on top, and
    a chequered line across the road under it."""
    parts = []
    for x in (-half_width, half_width):
        parts += [
            box([1.1, 0.4, 1.1], [x, 0.2, 0], CONCRETE, top=[0.8, 0.8]),
            cyl(0.3, height * 0.5, [x, height * 0.25, 0], RAIL_RED, segments=8),
            cyl(0.3, height * 0.5, [x, height * 0.75, 0], CHECK_LIGHT, segments=8),
            box([0.7, 0.3, 0.7], [x, height + 0.1, 0], DARK_STEEL),
        ]
    banner_w = 2 * half_width - 0.6
    parts += [box([banner_w + 0.3, 1.7, 0.12], [0, height - 0.75, 0.02], BLACK)]
    parts += _chequer(banner_w, 1.4, 14, 2, [0, height - 0.75, -0.04], depth=0.12)
    parts += _flag([-half_width, height + 0.25, 0], RAIL_RED, -1) + _flag([half_width, height + 0.25, 0], FLAG_YELLOW, 1)
    parts += _chequer(line_width, line_depth, int(round(line_width / 0.75)), 2, [0, 0.03, 0], depth=0.05, vertical=False)
    return parts


def _along(a, b, radius, colour, segments=8):
    """A cylinder from point a to point b (the engine's cylinders stand along +Y)."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(c * c for c in d))
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, d[1] / length))))
    yaw = math.degrees(math.atan2(d[0], d[2]))
    return cyl(radius, length + radius * 0.6, mid, colour, rot=[pitch, yaw, 0], segments=segments)


RAIL_RADIUS = 0.2


def rail_parts(points):
    """A rail as a candy-striped tube along its path, its top where the bike rides, on posts down
    to the ground (y = 0 in the rail's axes) wherever it runs high."""
    tube = [[p[0], p[1] - RAIL_RADIUS, p[2]] for p in points]
    parts = [_along(a, b, RAIL_RADIUS, RAIL_RED if k % 2 else RAIL_STEEL) for k, (a, b) in enumerate(zip(tube, tube[1:]))]
    for k, p in enumerate(tube):
        if p[1] > 1.5 and k % 3 == 0:
            parts += [cyl(0.09, p[1], [p[0], p[1] / 2, p[2]], DARK_STEEL, segments=6),
                      box([0.5, 0.2, 0.5], [p[0], 0.1, p[2]], CONCRETE)]
    return parts


def rail_gate_parts(half_width=5.2, height=4.0):
    """The arch over a rail's entry: steel posts and a striped beam."""
    parts = []
    for x in (-half_width, half_width):
        parts += [cyl(0.16, height, [x, height / 2, 0], DARK_STEEL, segments=8),
                  box([0.6, 0.25, 0.6], [x, 0.12, 0], CONCRETE)]
    n = 8
    w = 2 * half_width / n
    parts += [box([w, 0.5, 0.5], [-half_width + w * (k + 0.5), height, 0], RAIL_RED if k % 2 else CHECK_LIGHT)
              for k in range(n)]
    return parts


def victory_man_parts():
    """The rider standing on the podium (origin 0.55 m above the feet, facing +Z), one fist in the
    air and the other arm holding the gun the "Gun" object carries."""
    return [
        limb([0.12, -0.5, 0], [0.12, -0.04, 0], 0.15, SUIT_DARK),  # legs
        limb([-0.12, -0.5, 0], [-0.12, -0.04, 0], 0.15, SUIT_DARK),
        box([0.15, 0.1, 0.28], [0.12, -0.5, 0.05], BOOT),  # boots
        box([0.15, 0.1, 0.28], [-0.12, -0.5, 0.05], BOOT),
        box([0.38, 0.2, 0.24], [0, -0.02, 0], colour=SUIT_DARK),  # hips
        box([0.46, 0.56, 0.27], [0, 0.34, 0], SUIT, top=[1.08, 0.92]),  # torso
        box([0.3, 0.14, 0.2], [0, 0.48, -0.14], colour=SUIT_DARK),  # back plate
        ball(0.21, [0, 0.82, 0.01], HELMET, segments=10, rings=7, scale=[1, 1, 1.1]),  # helmet
        box([0.28, 0.11, 0.06], [0, 0.82, 0.21], VISOR),  # visor
        limb([-0.25, 0.55, 0], [-0.42, 0.9, 0.04], 0.11, SUIT),  # the arm in the air
        limb([-0.42, 0.9, 0.04], [-0.46, 1.24, 0.08], 0.1, SUIT_DARK),
        box([0.12, 0.12, 0.12], [-0.46, 1.3, 0.08], BOOT),
        limb([0.25, 0.55, 0], [0.33, 0.32, 0.14], 0.11, SUIT),  # the gun arm
        limb([0.33, 0.32, 0.14], [0.35, 0.3, 0.3], 0.1, SUIT_DARK),
    ]


def podium_parts():
    """A two-tone winner's block, 3 m square and 1 m high, with a gold medal on its front."""
    parts = [box([3.0, 0.86, 3.0], [0, 0.43, 0], DARK_STEEL),
             box([3.16, 0.14, 3.16], [0, 0.93, 0], FLAG_YELLOW),
             box([3.1, 0.08, 3.1], [0, 0.04, 0], BLACK)]
    for k in range(5):  # five crossed blades make the medal, on the face the camera sees (-Z)
        parts.append(box([0.12, 0.5, 0.04], [0, 0.45, -1.52], FLAG_YELLOW, rot=[0, 0, k * 72]))
    return parts


BIKE_PAINT_AT = [0, 0.75, 0]  # where the bike's "Frame" object sits
GUNS_AT = [0, 1.05, 0.8]

MODELS = {
    "wheel": wheel(0.38, 0.22),
    "car_wheel": wheel(0.42, 0.3, rim=STEEL),
    "bike_paint": moved(bike_paint_parts(), BIKE_PAINT_AT),
    "bike_trim": moved(bike_trim_parts(), BIKE_PAINT_AT),
    "bike_metal": moved(bike_metal_parts(), BIKE_PAINT_AT),
    "rider": rider_parts(HELMET, VISOR, SUIT, SUIT_DARK),
    "enemy_rider": rider_parts(ENEMY_HELMET, "#c23a22", ENEMY_SUIT, ENEMY_SUIT_DARK),
    "bike_guns": gun_mount_parts(0.7, 0.5),
    "enemy_guns": gun_mount_parts(0.5, 0.9),
    "gun_barrels": gun_barrels_parts(0.06, 0.5),
    "enemy_gun_barrels": gun_barrels_parts(0.08, 0.6),
    "car_paint": car_paint_parts(),
    "enemy_bike_paint": moved(enemy_bike_paint_parts(), BIKE_PAINT_AT),
    "car_trim": car_trim_parts(),
    "car_cabin": car_cabin_parts(),
    "barrel": barrel_parts(),
    "crate": crate_parts(),
    "tree_crown": tree_crown_parts(1.0),
    "rock": rock_parts(7),
    "bush": bush_parts(11),
    "tree_trunk": tree_trunk_parts(),
    "ramp": ramp_parts(),
    "stage_floor": stage_floor_parts(),
    "victory_man": victory_man_parts(),
    "podium": podium_parts(),
    "checkpoint_gate": checkpoint_gate_parts(),
    "checkpoint_flags": checkpoint_flags_parts(),
    "finish_gate": finish_gate_parts(6.0, 7.0, 10.0, 1.5),
    "road_finish_gate": finish_gate_parts(7.5, 6.5, 12.0, 3.0),
    "rail_gate": rail_gate_parts(),
    **{f"rail_{kind}": rail_parts(rail_points(kind)) for kind in RAIL_KINDS},
}

SHADOWS = {"bike_shadow": [1.1, 2.4], "car_shadow": [2.8, 5.0]}


def outputs():
    """(path under assets/, content) of every model file."""
    out = [(f"meshes/{name}.json", {"shape": "parts", "parts": parts}) for name, parts in sorted(MODELS.items())]
    out += [(f"meshes/{name}.json", {"shape": "shadow", "size": size, "segments": 16})
            for name, size in sorted(SHADOWS.items())]
    return out
