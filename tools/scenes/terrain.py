"""Roads and the ground around them, from a level's few numbers (hills, bend, seed).

Every road starts straight ahead of the rider at the origin and runs 600 m towards +Z; the ground
is a 700 m square height grid whose valley floor follows the road.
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
    ramp = min(1.0, z / 80.0)
    return (f(z) - f(0)) * ramp * ramp


def road_points(bend, seed):
    pts = []
    for i in range(61):
        z = -20.0 + ROAD_LENGTH * i / 60.0
        pts.append([round(road_x(z, bend, seed), 2), 0.04, round(z, 2)])
    return pts


def on_road(z, offset, bend, seed, y=0.0):
    """A point `offset` metres to the right of the road's middle, `z` metres along the level."""
    return [round(road_x(z, bend, seed) + offset, 2), y, round(z, 2)]


def heading(z, bend, seed):
    """The road's heading at z, in degrees about +Y (0 = straight along +Z)."""
    dx = road_x(z + 2.0, bend, seed) - road_x(z - 2.0, bend, seed)
    return round(math.degrees(math.atan2(dx, 4.0)), 1)


def heights(hills, bend, seed):
    """Rows along Z of GRID heights along X, row 0 at the grid's near edge."""
    rnd = random.Random(seed)
    a, b, c = rnd.uniform(0, 6), rnd.uniform(0, 6), rnd.uniform(0, 6)
    rows = []
    for r in range(GRID):
        z = -TERRAIN_SIZE / 2 + TERRAIN_SIZE * r / (GRID - 1) + TERRAIN_CENTRE_Z
        row = []
        for col in range(GRID):
            x = -TERRAIN_SIZE / 2 + TERRAIN_SIZE * col / (GRID - 1)
            h = hills * (math.sin(x / 53.0 + a) * math.cos(z / 61.0 + b) + 0.5 * math.sin((x + z) / 29.0 + c))
            d = abs(x - road_x(z, bend, seed))
            flat = min(1.0, max(0.0, (d - VALLEY) / 40.0))  # the road runs in a flat valley
            edge = min(col, row_edge(r), GRID - 1 - col) * CELL
            rim = max(0.0, (RIM - edge) / RIM)
            row.append(round(h * flat * flat + RIM_HEIGHT * rim * rim, 2))
        rows.append(row)
    return rows


def row_edge(r):
    return min(r, GRID - 1 - r)


def ground_y(grid, x, z):
    """The ground's height at (x, z), read from a heights() grid the way its cells join."""
    gx = (x + TERRAIN_SIZE / 2) / CELL
    gz = (z - TERRAIN_CENTRE_Z + TERRAIN_SIZE / 2) / CELL
    c = min(max(int(gx), 0), GRID - 2)
    r = min(max(int(gz), 0), GRID - 2)
    fx, fz = min(max(gx - c, 0.0), 1.0), min(max(gz - r, 0.0), 1.0)
    near = grid[r][c] * (1 - fx) + grid[r][c + 1] * fx
    far = grid[r + 1][c] * (1 - fx) + grid[r + 1][c + 1] * fx
    return near * (1 - fz) + far * fz


def bounds():
    """The level's walls: (centre, size) of four boxes standing on the ridge at the ground's edge,
    so a bike that climbs it stops there instead of riding off the world."""
    inset, tall, thick = 8.0, 80.0, 4.0
    half = TERRAIN_SIZE / 2 - inset
    span = TERRAIN_SIZE
    z0 = TERRAIN_CENTRE_Z
    return [([-half, tall / 2, z0], [thick, tall, span]), ([half, tall / 2, z0], [thick, tall, span]),
            ([0, tall / 2, z0 - half], [span, tall, thick]), ([0, tall / 2, z0 + half], [span, tall, thick])]
