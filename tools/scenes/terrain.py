"""Roads and the ground around them, from a level's few numbers (hills, bend, rise, seed).

Every road starts straight ahead of the rider at the origin and runs 600 m towards +Z, rising and
falling by up to `rise` metres; the ground is a 700 m square height grid whose valley floor
follows the road. The road's height is the grid's own (linear between the grid's rows), so the
drawn road lies on the ground the bike rides.
"""
import math
import random

ROAD_LENGTH = 600.0
TERRAIN_SIZE = 700.0
TERRAIN_CENTRE_Z = 280.0
GRID = 41
CELL = TERRAIN_SIZE / (GRID - 1)
# The ground keeps to the road's height this far from its middle line: half the road and a whole
# cell's diagonal, so no triangle that reaches the road rises above it.
VALLEY = 6.0 + CELL * 1.45
RIM = 35.0         # the band at the edge of the ground that rises to a ridge
RIM_HEIGHT = 30.0  # how high the ridge stands: the level's edge, read from anywhere


def road_x(z, bend, seed):
    rnd = random.Random(seed * 7)
    phase = rnd.uniform(0, math.pi)
    f = lambda v: bend * math.sin(v / 90.0 + phase) + bend * 0.4 * math.sin(v / 37.0)
    if z <= 0:
        return 0.0
    # The swing eases in over the first 80 m with a blend whose slope and bend both start and end
    # at nothing: a plain square left a kink at 80 m, which folded the ribbon's inner edge.
    t = min(1.0, z / 80.0)
    ramp = t * t * t * (t * (6.0 * t - 15.0) + 10.0)
    return (f(z) - f(0)) * ramp


def _row_z(r):
    return -TERRAIN_SIZE / 2 + TERRAIN_SIZE * r / (GRID - 1) + TERRAIN_CENTRE_Z


def _profile(z, rise, seed):
    """The valley floor's height at z: level at the start, then rolling."""
    if rise == 0:
        return 0.0
    rnd = random.Random(seed * 13)
    a, b = rnd.uniform(0, 6), rnd.uniform(0, 6)
    ramp = min(1.0, max(0.0, (z - 20.0) / 60.0))
    return rise * ramp * (0.7 * math.sin(z / 57.0 + a) + 0.3 * math.sin(z / 23.0 + b) - 0.7 * math.sin(a) - 0.3 * math.sin(b))


def road_y(z, rise, seed):
    """The ground's height under the road at z, as the grid has it."""
    r = (z - _row_z(0)) / CELL
    r0 = max(0, min(GRID - 2, int(math.floor(r))))
    t = r - r0
    return round(_profile(_row_z(r0), rise, seed) * (1 - t) + _profile(_row_z(r0 + 1), rise, seed) * t, 3)


ROAD_STEP = CELL / 4  # metres between the ribbon's points: short enough that a bend's inner edge stays smooth
# How far the drawn road floats over the ground: across its width the ground's triangles may stand
# a few centimetres above its middle line, and a road any closer shows notches of ground through it.
ROAD_LIFT = 0.12


def road_points(bend, seed, rise=0.0):
    # Every grid row falls on a point; the ground is linear along the road between rows, so the
    # road's height is exact at each point in between too.
    pts = []
    z = _row_z(0)
    while z < -20.0:
        z += ROAD_STEP
    while z <= ROAD_LENGTH - 20.0 + 1e-6:
        pts.append([round(road_x(z, bend, seed), 2), round(road_y(z, rise, seed) + ROAD_LIFT, 3), round(z, 2)])
        z += ROAD_STEP
    return pts


def on_road(z, offset, bend, seed, y=0.0, rise=0.0):
    """A point `offset` metres to the right of the road's middle, `z` metres along the level, `y`
    above the road."""
    return [round(road_x(z, bend, seed) + offset, 2), round(road_y(z, rise, seed) + y, 3), round(z, 2)]


def heading(z, bend, seed):
    """The road's heading at z, in degrees about +Y (0 = straight along +Z)."""
    dx = road_x(z + 2.0, bend, seed) - road_x(z - 2.0, bend, seed)
    return round(math.degrees(math.atan2(dx, 4.0)), 1)


def heights(hills, bend, seed, rise=0.0):
    """Rows along Z of GRID heights along X, row 0 at the grid's near edge."""
    rnd = random.Random(seed)
    a, b, c = rnd.uniform(0, 6), rnd.uniform(0, 6), rnd.uniform(0, 6)
    rows = []
    for r in range(GRID):
        z = _row_z(r)
        floor = _profile(z, rise, seed)
        row = []
        for col in range(GRID):
            x = -TERRAIN_SIZE / 2 + TERRAIN_SIZE * col / (GRID - 1)
            h = hills * (math.sin(x / 53.0 + a) * math.cos(z / 61.0 + b) + 0.5 * math.sin((x + z) / 29.0 + c))
            d = abs(x - road_x(z, bend, seed))
            # The road runs in a flat valley, wider than one grid cell on each side, so that no
            # cell between two grid points lifts the ground over the road.
            flat = min(1.0, max(0.0, (d - VALLEY) / 40.0))
            edge = min(col, row_edge(r), GRID - 1 - col) * CELL
            rim = max(0.0, (RIM - edge) / RIM)
            row.append(round(floor + h * flat * flat + RIM_HEIGHT * rim * rim, 2))
        rows.append(row)
    return rows


def ground_height(grid, x, z):
    """The height of a `heights` grid at (x, z), linear between its points as the collider has it."""
    c = (x + TERRAIN_SIZE / 2) / CELL
    r = (z - _row_z(0)) / CELL
    c0 = max(0, min(GRID - 2, int(math.floor(c))))
    r0 = max(0, min(GRID - 2, int(math.floor(r))))
    u, v = min(1.0, max(0.0, c - c0)), min(1.0, max(0.0, r - r0))
    row0, row1 = grid[r0], grid[r0 + 1]
    near = row0[c0] * (1 - u) + row0[c0 + 1] * u
    far = row1[c0] * (1 - u) + row1[c0 + 1] * u
    return near * (1 - v) + far * v


def row_edge(r):
    return min(r, GRID - 1 - r)


def bounds():
    """The level's walls: (centre, size) of four boxes standing on the ridge at the ground's edge,
    so a bike that climbs it stops there instead of riding off the world."""
    inset, tall, thick = 8.0, 80.0, 4.0
    half = TERRAIN_SIZE / 2 - inset
    span = TERRAIN_SIZE
    z0 = TERRAIN_CENTRE_Z
    return [([-half, tall / 2, z0], [thick, tall, span]), ([half, tall / 2, z0], [thick, tall, span]),
            ([0, tall / 2, z0 - half], [span, tall, thick]), ([0, tall / 2, z0 + half], [span, tall, thick])]
