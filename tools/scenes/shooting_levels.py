"""The ten shooting levels of "Gameplay", one small table each (level index = position, from 0).

  name        shown in notes only
  hills       terrain relief in metres; bend: how far the road swings; seed: the level's randomness
  props       tree, rock and bush density (1 = forty of them)
  enemies     (kind, z, lane, group, flags[, end]): "car" or "bike", starting z metres along the
              road, `lane` metres right of its middle, enemy group 1 or 2; flags "wave" = waits
              hidden for the second wave. The list order is the mission's vehicle order (0, 1 are
              watched by the wave rule, which brings in 2 and 3 or 3 and 4 by level; the fifth
              drives from the start). Each drives the road in its lane and parks at `end` (default:
              in a row short of the finish).
  barrels,    (z, offset): at the road's edge, `offset` metres right of its middle (negative: left;
  crates      within 8 m, where the rider's target detector reaches), in hurdle group 1 (first
              list) and 2 (second list)
  markers     z of the "reach", "reach2", "reach3" and "finish" volumes; "finish2" the second
              finish point (levels 2 and 7)
  zones       (z, offset): failure zones, off the road where the hills drop away
  task        enemy vehicles to destroy; coins: (per vehicle, per barrel, per crate)
  wait        seconds between the opening and the ride (`startWait`)
  pace        the enemies' speed, times the cars' 14 m/s and the bikes' 16 m/s
  pickups     (z, offset): coins to pick up
  rise        how far the road climbs and dips, metres; ramps: z of the jump ramps on the road
  park        z the vehicles without an `end` park short of, one behind the other (default: the
              finish)
"""


def L(name, hills, bend, seed, props, enemies, barrels, crates, markers, zones=(), task=3, coins=(50, 20, 30),
      wait=1, pace=1.0, pickups=(), rise=0.0, ramps=(), park=None):
    return {"name": name, "hills": hills, "bend": bend, "seed": seed, "props": props, "enemies": enemies,
            "barrels": barrels, "crates": crates, "markers": markers, "zones": list(zones), "task": task,
            "coins": coins, "wait": wait, "pace": pace, "pickups": list(pickups), "rise": rise, "ramps": list(ramps),
            "park": park if park is not None else markers["finish"]}


# Where the five vehicles of a level start, and which of them wait for the wave rule: W(2, 3)
# levels bring in vehicles 2 and 3, W(3, 4) levels 3 and 4; the one left drives from the start.
LANES = [(95, -3), (130, 3), (260, -3), (290, 3), (320, 0)]
PARK_GAP = 7.0  # metres between vehicles parked one behind the other
# The two vehicles the wave rule watches park well short of where the second wave waits: however
# late they fall, a rider who has not passed them (they shoot back) finds the vehicles they bring
# in ahead, not appearing behind.
WATCHED_PARK = 400
WAVE_AT = (450, 470)


def five(group, kinds, waves, watched_park=WATCHED_PARK, wave_at=WAVE_AT):
    out, wave_z = [], iter(wave_at or ())
    for i, (k, (z, lane)) in enumerate(zip(kinds, LANES)):
        wave = i in waves
        z = next(wave_z, z) if wave else z
        end = (watched_park + PARK_GAP * i,) if watched_park and i < 2 else ()
        out.append((k, z, lane, group, "wave" if wave else "") + end)
    return out


W23, W34 = (2, 3), (3, 4)


def ten(kinds, park):
    """Levels 2 and 7: the first half drives at the start, the second half after "reach2". The first
    half parks well short of where the second half stands, which parks in a row short of `park`,
    the one further ahead further on, so that none drives through another in its lane."""
    first = five(1, kinds, W23, 290, (345, 360))
    for i, end in ((2, park - 145), (3, park - 138), (4, park - 130)):
        first[i] = first[i][:5] + (end,)
    second = [(k, park + z, lane, 2, "", park + end) for k, z, lane, end in (
        ("car", -105, -3, -42), ("bike", -95, 3, -35), ("car", -80, 0, -28), ("bike", -65, -3, -21), ("car", -50, 3, -14))]
    return first + second


def coins_along(first, step, count, offsets=(0, 3, -3)):
    return [(first + step * k, offsets[k % len(offsets)]) for k in range(count)]


LEVELS = [
    L("Frozen Pass", 6.0, 18.0, 1, 1.0, five(1, ("car", "bike", "car", "bike", "car"), W23),
      ([(120, 7), (250, -7)], []), ([(180, -6.5), (330, 7)], []),
      {"reach": 200, "reach2": 350, "reach3": 450, "finish": 560}, [(400, 45)],
      task=3, coins=(50, 20, 30), wait=2, pace=0.9, pickups=coins_along(40, 30, 8), rise=1.5),
    L("Dusk Canyon", 9.0, 30.0, 2, 0.7, five(2, ("bike", "car", "bike", "car", "bike"), W34),
      ([], [(140, -7), (300, 7)]), ([], [(210, 6.5), (360, -7)]),
      {"reach": 210, "reach2": 360, "reach3": 460, "finish": 560}, [(300, -45)],
      task=3, coins=(50, 20, 30), wait=2, pace=0.95, pickups=coins_along(60, 35, 8, (2, -2)), rise=3.0),
    L("Dune Run", 4.0, 12.0, 3, 0.5, ten(("car", "bike", "car", "bike", "car"), 520),
      ([(110, 7)], [(380, -7)]), ([(170, -6.5)], [(420, 7)]),
      {"reach": 200, "reach2": 340, "reach3": 470, "finish": 520, "finish2": 575},
      task=6, coins=(60, 25, 35), wait=1, pace=1.0, pickups=coins_along(50, 45, 10, (0,)), rise=2.0, ramps=[165, 235]),
    L("Storm Ridge", 7.0, 24.0, 4, 0.9, five(2, ("car", "bike", "car", "car", "bike"), W34),
      ([], [(150, 7), (280, -7), (410, 7)]), ([], [(220, -7)]),
      {"reach": 220, "reach2": 360, "reach3": 470, "finish": 560}, [(250, 48)],
      task=4, coins=(60, 25, 35), wait=1, pace=1.0, pickups=coins_along(70, 40, 9, (-3, 3)), rise=4.0),
    L("Pine Trail", 5.0, 36.0, 5, 1.3, five(1, ("car", "car", "bike", "car", "bike"), W23),
      ([(130, -7), (310, 7)], []), ([(190, 7), (400, -6.5)], []),
      {"reach": 200, "reach2": 340, "reach3": 450, "finish": 560},
      task=4, coins=(70, 25, 40), wait=1, pace=1.05, pickups=coins_along(45, 50, 10), rise=2.5, ramps=[265]),
    L("Mesa Loop", 10.0, 20.0, 6, 0.6, five(1, ("bike", "car", "car", "bike", "car"), W23),
      ([(160, 7)], []), ([(240, -7), (360, 7)], []),
      {"reach": 230, "reach2": 370, "reach3": 480, "finish": 560}, [(350, -50)],
      task=4, coins=(70, 30, 40), wait=1, pace=1.1, pickups=coins_along(80, 40, 8, (3, 0, -3)), rise=3.5, ramps=[205, 415]),
    L("Timber Gorge", 8.0, 28.0, 7, 1.2, five(2, ("bike", "bike", "car", "car", "bike"), W34),
      ([], [(140, 7), (330, -7)]), ([], [(260, 7)]),
      {"reach": 210, "reach2": 350, "reach3": 460, "finish": 560},
      task=5, coins=(80, 30, 45), wait=1, pace=1.1, pickups=coins_along(55, 45, 10, (-2, 2)), rise=4.0),
    L("Red Rock", 6.5, 16.0, 8, 0.8, ten(("bike", "car", "bike", "car", "bike"), 545),
      ([(120, -7)], [(390, 7)]), ([(200, 7)], [(440, -7)]),
      {"reach": 190, "reach2": 330, "reach3": 470, "finish": 545, "finish2": 580}, [(280, 46)],
      task=8, coins=(80, 35, 45), wait=1, pace=1.15, pickups=coins_along(40, 45, 11, (0, 3)), rise=3.0, ramps=[305]),
    L("Flood Plain", 3.0, 26.0, 9, 1.0, five(2, ("car", "car", "bike", "bike", "car"), W34),
      ([], [(150, 7), (350, -7)]), ([], [(230, -7), (420, 7)]),
      {"reach": 220, "reach2": 360, "reach3": 470, "finish": 560},
      task=5, coins=(90, 35, 50), wait=1, pace=1.2, pickups=coins_along(60, 40, 11, (3, -3)), rise=1.0),
    L("Glacier Drop", 9.5, 22.0, 10, 1.1, five(1, ("car", "bike", "bike", "car", "car"), W23),
      ([(140, 7), (270, -7)], []), ([(200, -7)], []),
      {"reach": 200, "reach2": 350, "reach3": 460, "finish": 560}, [(420, -46)],
      task=5, coins=(100, 40, 50), wait=1, pace=1.25, pickups=coins_along(50, 45, 11, (0, -3, 3)), rise=6.0, ramps=[225, 385, 495],
      # Its road climbs 11 % to the finish, where a vehicle parked above the level shots could be hit
      # only from right behind it, inside its own gun's reach: they park in the dip before the climb.
      park=510),
]
