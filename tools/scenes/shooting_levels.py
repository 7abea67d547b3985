"""The ten shooting levels of "Gameplay", one small table each (level index = position, from 0).

  name        shown in notes only
  hills       terrain relief in metres; bend: how far the road swings; seed: the level's randomness
  props       tree, rock and bush density (1 = forty of them)
  enemies     (kind, z, lane, group, flags): "car" or "bike", starting z metres along the road,
              `lane` metres right of its middle, enemy group 1 or 2; flags "wave" = waits hidden
              for the second wave. The list order is the mission's vehicle order (0, 1 are
              watched by the wave rule, 2 to 4 are the ones it brings in). Each drives the road to
              its end, in its lane.
  barrels,    (z, offset): beside the road, `offset` metres right of its middle (negative: left),
  crates      in hurdle group 1 (first list) and 2 (second list)
  markers     z of the "reach", "reach2", "reach3" and "finish" volumes; "finish2" the second
              finish point (levels 2 and 7)
  zones       (z, offset): failure zones
"""


def L(name, hills, bend, seed, props, enemies, barrels, crates, markers, zones=()):
    return {"name": name, "hills": hills, "bend": bend, "seed": seed, "props": props, "enemies": enemies,
            "barrels": barrels, "crates": crates, "markers": markers, "zones": list(zones)}


FIVE = [("car", 95, -3, 1, ""), ("bike", 130, 3, 1, ""), ("car", 230, -3, 1, "wave"),
        ("bike", 260, 3, 1, "wave"), ("car", 300, 0, 1, "wave")]


def five(group=1, kinds=("car", "bike", "car", "bike", "car")):
    return [(k, z, lane, group, flags) for k, (_, z, lane, _, flags) in zip(kinds, FIVE)]


def ten():
    """Levels 2 and 7: the first half drives at the start, the second half after "reach2"."""
    second = [("car", 360, -3, 2, ""), ("bike", 380, 3, 2, ""), ("car", 410, 0, 2, ""),
              ("bike", 430, -3, 2, ""), ("car", 450, 3, 2, "")]
    return five(1) + second


LEVELS = [
    L("Frozen Pass", 6.0, 18.0, 1, 1.0, five(1),
      ([(120, 9), (250, -9)], []), ([(180, -8), (330, 9)], []),
      {"reach": 200, "reach2": 350, "reach3": 450, "finish": 560}, [(400, 45)]),
    L("Dusk Canyon", 9.0, 30.0, 2, 0.7, five(2, ("bike", "car", "bike", "car", "bike")),
      ([], [(140, -9), (300, 9)]), ([], [(210, 8), (360, -9)]),
      {"reach": 210, "reach2": 360, "reach3": 460, "finish": 560}, [(300, -45)]),
    L("Dune Run", 4.0, 12.0, 3, 0.5, ten(),
      ([(110, 9)], [(380, -9)]), ([(170, -8)], [(420, 9)]),
      {"reach": 200, "reach2": 340, "reach3": 470, "finish": 520, "finish2": 575}),
    L("Storm Ridge", 7.0, 24.0, 4, 0.9, five(2),
      ([], [(150, 9), (280, -9), (410, 9)]), ([], [(220, -9)]),
      {"reach": 220, "reach2": 360, "reach3": 470, "finish": 560}, [(250, 48)]),
    L("Pine Trail", 5.0, 36.0, 5, 1.3, five(1, ("car", "car", "bike", "car", "bike")),
      ([(130, -9), (310, 9)], []), ([(190, 9), (400, -8)], []),
      {"reach": 200, "reach2": 340, "reach3": 450, "finish": 560}),
    L("Mesa Loop", 10.0, 20.0, 6, 0.6, five(1),
      ([(160, 9)], []), ([(240, -9), (360, 9)], []),
      {"reach": 230, "reach2": 370, "reach3": 480, "finish": 560}, [(350, -50)]),
    L("Timber Gorge", 8.0, 28.0, 7, 1.2, five(2, ("bike", "bike", "car", "car", "bike")),
      ([], [(140, 9), (330, -9)]), ([], [(260, 9)]),
      {"reach": 210, "reach2": 350, "reach3": 460, "finish": 560}),
    L("Red Rock", 6.5, 16.0, 8, 0.8, ten(),
      ([(120, -9)], [(390, 9)]), ([(200, 9)], [(440, -9)]),
      {"reach": 190, "reach2": 330, "reach3": 470, "finish": 520, "finish2": 575}, [(280, 46)]),
    L("Flood Plain", 3.0, 26.0, 9, 1.0, five(2),
      ([], [(150, 9), (350, -9)]), ([], [(230, -9), (420, 9)]),
      {"reach": 220, "reach2": 360, "reach3": 470, "finish": 560}),
    L("Glacier Drop", 9.5, 22.0, 10, 1.1, five(1, ("car", "bike", "bike", "car", "car")),
      ([(140, 9), (270, -9)], []), ([(200, -9)], []),
      {"reach": 200, "reach2": 350, "reach3": 460, "finish": 560}, [(420, -46)]),
]
