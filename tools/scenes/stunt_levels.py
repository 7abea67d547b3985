"""The stunt levels of "Stunt mod" (index = position, from 0), one small table each.

  track        which of the five tracks the level rides (the controller's table decides; noted here)
  checkpoints  (z, x) of each checkpoint
  rails        (z, x) where a rail's entry lies
  stunts       (z, x, flip): stunt triggers; flip 0 front, 1 back, 2 right, 3 left
The levels' tracks, ramps and loops come with the stunt mode; until then a level holds only its
pieces, at their places.
"""

COUNT = 30
TRACKS = 5

LEVELS = [{"checkpoints": [], "rails": [], "stunts": []} for _ in range(COUNT)]
LEVELS[0] = {"checkpoints": [(120, 0), (260, 0)], "rails": [(180, 0)], "stunts": [(320, 0, 1)]}
