"""Stunt courses from a short list of pieces: a turtle walks the course's centre line and lays the
road, the ramps, bridges and platforms, and remembers where the level's triggers go.

Distances are metres along the centre line (`d`), heights metres above the flat ground; a heading
is in degrees, 0 along +Z, growing towards +X. Every piece has its own short run-up or run-out of
plain road, so a course is a list of pieces (see stunt_levels.py for the vocabulary).
"""
import math

from .common import box_mesh, instance, obj, r2
from .templates import MARKER_LAYER

ROAD_WIDTH = 10.0
RAIL_SPEED = 20.0  # m/s the path follower carries the bike along a rail
RAIL_SECONDS = 4.5  # how long a rail carries it (the rail trigger's own timing)
RAMP_THICKNESS = 0.6
GAP_DROP = 1.2  # metres a gap's deck lies under its kicker's lip
FLIP_DECK = 1.0  # metres high, the deck a flip lands on


def _v(p):
    return [r2(c) for c in p]


class Course:
    """The turtle. `pieces` are the drawn and solid objects; `marks` the places the level table
    refers to, in riding order: {"kind", "d", "pose"} plus what the kind needs."""

    def __init__(self, name, x=0.0, z=0.0, heading=0.0):
        self.name = name
        self.x, self.z, self.h = x, z, heading
        self.d = 0.0
        self.road = [(x, z)]
        self.route = [(0.0, (x, 0.0, z))]  # (d, point) of the riding line
        self.pieces = []
        self.marks = []
        self.count = 0

    # ------------------------------------------------------------ frame

    def _fwd(self):
        a = math.radians(self.h)
        return math.sin(a), math.cos(a)

    def at(self, ahead, lateral=0.0, y=0.0):
        fx, fz = self._fwd()
        return (self.x + fx * ahead + fz * lateral, y, self.z + fz * ahead - fx * lateral)

    def pose(self, ahead, y=0.0, lateral=0.0):
        return {"position": _v(self.at(ahead, lateral, y)), "rotation": [0, r2(self.h), 0]}

    def _name(self, what):
        self.count += 1
        return f"{what} {self.count}"

    def _mark(self, kind, ahead=0.0, y=0.0, **kw):
        m = {"kind": kind, "d": self.d + ahead, "pose": self.pose(ahead, y)}
        m.update(kw)
        self.marks.append(m)
        return m

    # ------------------------------------------------------------ walking

    def straight(self, length, profile=None, step=8.0):
        """Walks `length` ahead; `profile(t)` gives the riding line's height t metres in."""
        n = max(1, int(math.ceil(length / step)))
        for k in range(1, n + 1):
            t = length * k / n
            p = self.at(t, 0.0, profile(t) if profile else 0.0)
            self.route.append((self.d + t, p))
        fx, fz = self._fwd()
        self.x += fx * length
        self.z += fz * length
        self.d += length
        self.road.append((self.x, self.z))

    def bend(self, angle, radius):
        """A circular bend: positive turns right. Bends are flat, so any speed the bike reaches
        on the straights takes them with room (its turn at top speed is under 55 m)."""
        length = radius * math.radians(abs(angle))
        n = max(2, int(math.ceil(length / 6.0)))
        for _ in range(n):
            self.h += angle / n / 2
            fx, fz = self._fwd()
            seg = length / n
            self.x += fx * seg
            self.z += fz * seg
            self.h += angle / n / 2
            self.d += seg
            self.road.append((self.x, self.z))
            self.route.append((self.d, (self.x, 0.0, self.z)))

    # ------------------------------------------------------------ solid pieces

    def _box(self, what, template, ahead, length, h0, h1, width, thickness=RAMP_THICKNESS, zone=False,
             material=None):
        """A slab from height h0 at `ahead` to h1 at `ahead + length`, its top the riding surface."""
        rise = h1 - h0
        theta = math.atan2(rise, length)
        slope_len = math.hypot(length, rise)
        mid = ahead + length / 2
        centre_d = mid + math.sin(theta) * thickness / 2
        centre_y = (h0 + h1) / 2 - math.cos(theta) * thickness / 2
        size = [r2(width), r2(thickness), r2(slope_len)]
        comps = [{"type": "BoxCollider", "size": size}, box_mesh(size, material or "materials/ramp")]
        kids = []
        if zone:
            # The ramp camera pulls back while the bike climbs and flies off this ramp.
            kids.append(obj("CameraZone", [{"type": "BoxCollider", "is_trigger": True, "size": [r2(width + 4), 8, r2(slope_len + 6)],
                                            "center": [0, 4, 3]},
                                            {"type": "camera_change_on_ramp"}], layer=MARKER_LAYER))
        self.pieces.append(instance(template, self._name(what), comps, kids,
                                    position=_v(self.at(centre_d, 0.0, centre_y)),
                                    rotation=[r2(-math.degrees(theta)), r2(self.h), 0]))

    def _block(self, what, ahead, length, top, width, material="materials/ramp_side"):
        """A solid block from the ground to `top` (platforms, ramp supports)."""
        size = [r2(width), r2(top), r2(length)]
        self.pieces.append(instance("deck", self._name(what), [{"type": "BoxCollider", "size": size}, box_mesh(size, material)],
                                    position=_v(self.at(ahead + length / 2, 0.0, top / 2)), rotation=[0, r2(self.h), 0]))

    def _support(self, ahead, top, width):
        # Under a ramp's high end, so it stands on something rather than floating.
        if top > 1.0:
            self._block("Support", ahead - 1.2, 1.2, top - RAMP_THICKNESS, width)

    def ramp_up(self, ahead, height, slope, width=ROAD_WIDTH, zone=True):
        length = height / math.tan(math.radians(slope))
        self._box("Ramp", "ramp", ahead, length, 0.0, height, width, zone=zone)
        self._support(ahead + length, height, width)
        return length

    def ramp_down(self, ahead, height, slope, width=ROAD_WIDTH):
        length = height / math.tan(math.radians(slope))
        self._box("Landing", "ramp", ahead, length, height, 0.0, width, zone=False)
        if height > 1.0:
            self._block("Support", ahead, 1.2, height - RAMP_THICKNESS, width)
        return length

    # ------------------------------------------------------------ course pieces

    def run(self, length):
        self.straight(length)

    # Landings are flat decks a little below the lip, and ways down are gentle: the bike flies
    # at the angle it took off with, so it lands best on the flat, and a steep way down off a
    # deck's edge throws it onto its nose.
    DOWN = 4.0

    def gap(self, height=2.5, gap=10.0):
        """A kicker, a gap down to the ground, a deck to land on and a long way down."""
        up = self.ramp_up(0, height, 10)
        # The tyres' springs soak up most of a kicker's lift: at top speed a bike flies some 15 m
        # to a deck just under the lip, too short for the wide gaps. A deck lower by a metre and
        # a bit gives it a fifth of a second more to fly.
        deck = height - GAP_DROP
        top = 30.0 + _down_len(height - 0.4) - _down_len(deck)  # the piece's length as before
        self._block("Deck", up + gap, top, deck, ROAD_WIDTH)
        down = self.ramp_down(up + gap + top, deck, self.DOWN)
        total = up + gap + top + down
        self._mark("jump", up - 1.0, height - 1.0)
        self.straight(total, lambda t: _deck_line(t, up, height, up + gap, up + gap + top, deck, total))

    def flip(self, height=4.0, top=45.0):
        """A tall kicker for a flip, down onto a long low deck: the flip's second of game time flies
        the bike some 25 m, and it comes down on the flat. The bike leaves the lip with little lift
        (its springs take most of it), so only a drop of about three metres keeps it in the air
        for that second; onto a deck just under the lip it landed mid-turn and nosed over."""
        up = self.ramp_up(0, height, 14)
        deck = FLIP_DECK
        top += _down_len(height - 0.6) - _down_len(deck)  # the piece's length as before
        self._block("Deck", up, top, deck, ROAD_WIDTH)
        down = self.ramp_down(up + top, deck, self.DOWN)
        total = up + top + down
        self._mark("flip", up - 1.5, height - 1.0)
        self.straight(total, lambda t: _deck_line(t, up, height, up, up + top, deck, total))

    def table(self, height=2.5, top=30.0):
        up = self.ramp_up(0, height, 10)
        self._block("Table", up, top, height, ROAD_WIDTH)
        down = self.ramp_down(up + top, height, self.DOWN)
        total = up + top + down
        self._mark("jump", up - 1.0, height - 1.0)
        self.straight(total, lambda t: _deck_line(t, up, height, up, up + top, height, total))

    def bridge(self, length=40.0, width=3.0, height=3.0):
        """A narrow plank high over the ground, with a ramp at each end."""
        up = self.ramp_up(0, height, 8, width=6.0, zone=False)
        self._box("Bridge", "bridge", up, length, height, height, width, thickness=0.4, material="materials/wood")
        for k in range(int(length // 10) + 1):
            self._block("Post", up + min(length - 0.4, k * 10.0), 0.4, height - 0.4, 0.4, "materials/wood")
        down = self.ramp_down(up + length, height, self.DOWN, width=6.0)
        total = up + length + down
        self._mark("bridge", total)
        self.straight(total, lambda t: _deck_line(t, up, height, up, up + length, height, total))

    def drop(self, height=3.5, top=12.0):
        """Up a long ramp onto a platform that ends in a drop to the ground."""
        up = self.ramp_up(0, height, 7)
        self._block("Platform", up, top, height, ROAD_WIDTH)
        total = up + top + 14.0
        self._mark("drop", up + top)
        self.straight(total, lambda t: height * min(1.0, t / up) if t <= up + top else 0.0)

    def rail(self, kind="spiral"):
        """Room for a rail: the level lays its path from here (rail_points) if it asks for it."""
        points = rail_points(kind)
        span = points[-1][2]
        self._mark("rail", 0.0, rail=kind)
        self.straight(span)

    def finish(self):
        self._mark("finish", 0.0)
        self.straight(40.0)

    # ------------------------------------------------------------ results

    def road_object(self):
        pts = [[r2(x), 0.02, r2(z)] for x, z in _dense(self.road, 8.0)]
        return obj("Road", [{"type": "MeshRenderer", "mesh": {"shape": "ribbon", "points": pts, "width": ROAD_WIDTH},
                             "material": "materials/road"}], tag="Street")

    def route_between(self, d0, d1):
        """The riding line from d0 to d1, in riding order."""
        pts = [p for d, p in self.route if d0 < d < d1]
        return [_v(self.at_d(d0))] + [_v(p) for p in pts] + [_v(self.at_d(d1))]

    def at_d(self, d):
        """The riding line's point at distance d (between two recorded points)."""
        prev = self.route[0]
        for cur in self.route[1:]:
            if cur[0] >= d:
                t = (d - prev[0]) / max(1e-6, cur[0] - prev[0])
                return tuple(a + (b - a) * t for a, b in zip(prev[1], cur[1]))
            prev = cur
        return prev[1]


def _down_len(height):
    """The length of a gentle way down from `height` (Course.DOWN degrees)."""
    return height / math.tan(math.radians(Course.DOWN))


def _deck_line(t, up, height, deck_from, deck_to, deck, total):
    """The riding line over a kicker and a deck: up the kicker, straight across to the deck (over
    a gap, if any), along it and down to the ground at `total`."""
    if t <= up:
        return height * t / up
    if t <= deck_from:
        return height + (deck - height) * (t - up) / max(1e-6, deck_from - up)
    if t <= deck_to:
        return deck
    return deck * max(0.0, (total - t) / max(1e-6, total - deck_to))


def _dense(points, step):
    out = [points[0]]
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.hypot(x1 - x0, z1 - z0) / step)))
        out += [(x0 + (x1 - x0) * k / n, z0 + (z1 - z0) * k / n) for k in range(1, n + 1)]
    return out


RAIL_KINDS = ("spiral", "arch")  # the rails rail_points lays, each drawn by its own model


def rail_points(kind):
    """A rail's path in its own axes (entry at the origin, riding along +Z), long enough that the
    bike is still on it when the ride's time is up, and ending on the road ahead at riding height,
    so the bike leaves it running straight on."""
    want = RAIL_SPEED * RAIL_SECONDS + 12.0
    pts = [(0.0, 0.3, 0.0), (0.0, 0.3, 4.0)]
    if kind == "spiral":
        # One turn of a climbing corkscrew out to the right, 9 m up at its top.
        radius, drift, top, n = 11.0, 30.0, 9.0, 32
        for k in range(1, n + 1):
            a = 2 * math.pi * k / n
            pts.append((radius * (1 - math.cos(a)), 0.3 + top * math.sin(a / 2), 4.0 + radius * math.sin(a) + drift * k / n))
    else:
        # An arch: up over whatever lies below and down again.
        span, top, n = 60.0, 10.0, 16
        for k in range(1, n + 1):
            t = k / n
            pts.append((0.0, 0.3 + top * math.sin(math.pi * t), 4.0 + span * t))
    length = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
    x, y, z = pts[-1]
    pts.append((x, 0.3, z + max(6.0, want - length)))
    return [[r2(c) for c in p] for p in pts]


def rail_length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))
