"""The stunt courses of "Stunt mod" and its thirty levels (index = position, from 0).

A course is a list of pieces, ridden in order (stunt_course.py lays them):
  ("run", L)                 plain road, L metres
  ("bend", angle, radius)    a flat bend, positive to the right
  ("gap",) / ("gap", h, g)   a kicker h high, a g metre gap, a deck to land on
  ("flip",) / ("flip", h)    a tall kicker h high for a flip, onto a long deck and down a ramp
  ("table",) / ("table", h, top)   a table-top jump
  ("bridge", L, width)       a narrow plank L long over the ground, ramps at both ends
  ("drop",) / ("drop", h)    a long ramp up onto a platform that ends in a drop
  ("rail", "spiral"|"arch")  room for a rail: a corkscrew out to the right, or an arch

TRACKS are the five tracks the level controller switches on (its table gives each level its
track). A level on a track rides part of it:
  track    the track element (noted from the controller's table; the generator checks it)
  start    index of the "run" piece it starts on (the spawn stands 5 m into it)
  end      index of the "run" piece its finish stands on
  flips    the flip each "flip" kicker of the ride asks for, in order (0 front, 1 back, 2 right,
           3 left); kickers past the list's end ask for none
Levels 26 to 29 ride no track: their `course` is their own, ridden whole.
Every level takes the rails on its ride, and a checkpoint stands after every rail, bridge, drop
and jump of it. Difficulty rises with the index: longer rides, narrower bridges, more flips.
"""

RIDE = ("run", 40)

TRACKS = [
    # Track 1: the first kickers, a corkscrew, a plank and a drop.
    [("run", 60), ("table",), ("run", 50), ("flip",), ("run", 40), ("bend", 30, 140), ("run", 40),
     ("rail", "spiral"), ("run", 50), ("gap",), ("run", 50), ("bridge", 36, 3.2), ("run", 40),
     ("bend", -35, 140), ("run", 50), ("flip",), ("run", 40), ("drop",), ("run", 50)],
    # Track 2: a short introduction: a gap, an arch rail, a table and one flip.
    [("run", 60), ("gap",), ("run", 50), ("rail", "arch"), ("run", 50), ("table",), ("run", 40),
     ("flip",), ("run", 50)],
    # Track 3: bridges and drops.
    [("run", 60), ("bridge", 30, 4.0), ("run", 40), ("drop",), ("run", 50), ("bend", 40, 150), ("run", 40),
     ("flip",), ("run", 40), ("rail", "spiral"), ("run", 50), ("bridge", 50, 3.0), ("run", 40),
     ("bend", -40, 150), ("run", 40), ("drop", 4.5), ("run", 50), ("flip",), ("run", 40),
     ("bridge", 60, 2.4), ("run", 50)],
    # Track 4: the long one, three rails.
    [("run", 60), ("rail", "arch"), ("run", 50), ("gap",), ("run", 40), ("bend", 35, 130), ("run", 40),
     ("flip",), ("run", 40), ("table",), ("run", 40), ("rail", "spiral"), ("run", 50), ("bend", -45, 150),
     ("run", 40), ("bridge", 40, 3.0), ("run", 40), ("flip",), ("run", 40), ("drop",), ("run", 40),
     ("rail", "spiral"), ("run", 50), ("flip",), ("run", 50)],
    # Track 5: the hard one: big gaps, the narrowest planks. The tall drop lands a bike a few metres
    # off its line, so the plank after it has a longer run-up to line up on.
    [("run", 60), ("flip",), ("run", 40), ("bridge", 40, 2.6), ("run", 40), ("rail", "spiral"), ("run", 50),
     ("gap", 2.8, 14.0), ("run", 40), ("bend", 45, 140), ("run", 40), ("flip", 4.5), ("run", 40),
     ("drop", 4.5), ("run", 70), ("bridge", 60, 2.2), ("run", 40), ("bend", -45, 140), ("run", 40),
     ("rail", "arch"), ("run", 50), ("flip",), ("run", 40), ("table", 3.0, 22.0), ("run", 50)],
]


def _on(track, start, end, flips=()):
    return {"track": track, "start": start, "end": end, "flips": list(flips)}


def _own(course, flips):
    return {"track": None, "course": course, "flips": list(flips)}


LEVELS = [
    _on(0, 0, 4, [1]),                 # 0: a table and a backflip
    _on(1, 0, 8, [1]),                 # 1: gap, arch rail, table, backflip
    _on(0, 4, 12),                     # 2: corkscrew, gap, plank
    _on(2, 0, 4),                      # 3: a wide plank and a drop
    _on(2, 2, 8, [0]),                 # 4: drop and a front flip
    _on(2, 6, 12, [1]),                # 5: flip, corkscrew, plank
    _on(2, 0, 12, [1]),                # 6
    _on(3, 0, 4),                      # 7: arch rail and a gap
    _on(3, 2, 8, [0]),                 # 8
    _on(3, 4, 12, [1]),                # 9
    _on(4, 0, 4, [1]),                 # 10: flip and a narrow plank
    _on(4, 2, 8),                      # 11
    _on(4, 4, 12, [0]),                # 12
    _on(4, 6, 16, [2]),                # 13
    _on(0, 0, 18, [0, 3]),             # 14: the whole first track
    _on(0, 8, 18, [2]),                # 15
    _on(3, 0, 16, [1]),                # 16
    _on(3, 10, 20, [2]),               # 17
    _on(4, 8, 20, [1]),                # 18
    _on(2, 10, 20, [2, 3]),            # 19
    _on(3, 12, 24, [0, 3]),            # 20
    _on(4, 10, 24, [3, 0]),            # 21
    _on(4, 0, 24, [1, 2, 3]),          # 22: the whole hard track
    _on(2, 0, 20, [0, 1, 2]),          # 23
    _on(3, 0, 24, [1, 2]),             # 24
    _on(3, 0, 24, [3, 0, 1]),          # 25: the whole long track, every flip
    # 26 to 29: courses of their own.
    _own([("run", 60), ("flip",), ("run", 40), ("rail", "spiral"), ("run", 50), ("bridge", 50, 2.4), ("run", 40),
          ("bend", 40, 140), ("run", 40), ("flip",), ("run", 40), ("drop", 5.0), RIDE], [2, 1]),
    _own([("run", 60), ("gap", 2.8, 14.0), ("run", 40), ("flip", 4.5), ("run", 40), ("rail", "arch"), ("run", 50),
          ("bridge", 70, 2.2), ("run", 40), ("bend", -40, 140), ("run", 40), ("table", 3.0, 24.0), ("run", 40),
          ("flip",), RIDE], [0, 3]),
    _own([("run", 60), ("flip",), ("run", 40), ("bridge", 60, 2.2), ("run", 40), ("rail", "spiral"), ("run", 50),
          ("flip", 4.5), ("run", 40), ("bend", 45, 140), ("run", 40), ("drop", 5.0), ("run", 40),
          ("rail", "arch"), ("run", 50), ("flip",), RIDE], [3, 2, 1]),
    _own([("run", 60), ("flip", 4.5), ("run", 40), ("gap", 2.8, 16.0), ("run", 40), ("bridge", 80, 2.0), ("run", 40),
          ("rail", "spiral"), ("run", 50), ("bend", -45, 140), ("run", 40), ("flip",), ("run", 40),
          ("drop", 5.0), ("run", 40), ("rail", "spiral"), ("run", 50), ("flip", 4.5), RIDE], [0, 1, 2, 3]),
]

COUNT = len(LEVELS)
