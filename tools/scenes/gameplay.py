"""The shooting scene "Gameplay": its controller, ten levels from shooting_levels.py, the rider,
weather, sounds, cameras and the interface."""
import math
import random

from . import templates as TPL
from . import terrain as T
from .common import action, box_mesh, gc_cmd, instance, mesh, model, obj, r2, ref
from .shooting_levels import LEVELS, PARK_GAP
from .templates import MAP_LAYER, MARKER_LAYER
from .ui import below_banner, canvas, full, image, label, rect, text
from .widgets import button, panel

PATH_STEP = 40.0  # metres between the waypoints of an enemy's path
# The mini-map: at the right below the top bar, clear of the HUD (x, y, width, height from the
# bottom left), a 120 m tall view.
MAP_VIEWPORT = [0.785, 0.44, 0.2, 0.32]
MAP_HALF_HEIGHT = 60


def heights_asset(i):
    return f"heights/level_{i + 1}"


def heights_file(i, level_row):
    return {"columns": T.GRID, "rows": T.GRID, "heights": T.heights(level_row["hills"], level_row["bend"], level_row["seed"], level_row["rise"])}


def prop(k, rnd, x, z, ground=0.0):
    """A tree, rock or bush at (x, z) on ground at height `ground`, on the level look's shared
    materials. Trunks and rocks are solid (a bike that hits one falls); bushes give way."""
    y = ground - 0.2  # sunk a little, so no gap shows on a slope
    kind = rnd.random()
    if kind < 0.45:
        h = rnd.uniform(3, 7)
        r = rnd.uniform(1.6, 2.6)
        return obj(f"Tree {k}", [{"type": "CapsuleCollider", "radius": 0.4, "height": r2(h), "direction": 1}],
                   [obj("Model", [model("tree_trunk", "materials/trunk")], scale=[1, r2(h), 1]),
                    obj("Crown", [model("tree_crown", "materials/tree")], position=[0, h / 2 + 1.2, 0], scale=[r, r, r])],
                   position=[r2(x), r2(y + h / 2), r2(z)])
    if kind < 0.75:
        s = rnd.uniform(1.2, 4.0)
        size = [r2(s), r2(s * 0.7), r2(s * 1.2)]
        # A little inside the drawn stone, whose corners are rounded off.
        solid = [r2(v * 0.9) for v in size]
        return obj(f"Rock {k}", [{"type": "BoxCollider", "size": solid}],
                   [obj("Model", [model("rock", "materials/rock")], scale=size)],
                   position=[r2(x), r2(y + s * 0.3), r2(z)], rotation=[rnd.uniform(-10, 10), rnd.uniform(0, 90), 0])
    s = rnd.uniform(0.8, 1.6)
    return obj(f"Bush {k}", children=[obj("Model", [model("bush", "materials/bushes")], scale=[s, s, s])],
               position=[r2(x), r2(y + s * 0.5), r2(z)])


def _props(level_row):
    """Trees, rocks and bushes beside the road, standing on the ground."""
    bend, seed = level_row["bend"], level_row["seed"]
    grid = T.heights(level_row["hills"], bend, seed, level_row["rise"])
    rnd = random.Random(seed * 31)
    props = []
    for k in range(int(40 * level_row["props"])):
        z = rnd.uniform(0, 580)
        side = rnd.choice([-1, 1])
        x = T.road_x(z, bend, seed) + side * rnd.uniform(10, 60)
        props.append(prop(k, rnd, x, z, T.ground_height(grid, x, z)))
    return props


def _bounds():
    """Walls on the ridge round the ground: what a player sees as the level's edge holds the bike."""
    return [obj(f"Wall {k + 1}", [{"type": "BoxCollider", "size": size}], position=centre)
            for k, (centre, size) in enumerate(T.bounds())]


DETECTOR = ref("Player/EnemyDetector", "Enemy_detecter")
SPEEDS = {"car": 14.0, "bike": 16.0}


def _vehicle_name(i, kind):
    return f"{'Car' if kind == 'car' else 'Bike'} {i + 1}"


def _parking(level_row, i):
    """Where vehicle i's path ends: short of the first finish line, one behind the other, so that no
    vehicle gets away past the line, where the rider could only reach it by ending the level."""
    return level_row["park"] - PARK_GAP * (2 + i % 5)


def _enemies(root, level_row):
    """Vehicles in their groups, their start poses, the paths they drive and their bullets."""
    bend, seed = level_row["bend"], level_row["seed"]
    groups = {1: [], 2: []}
    spawns, paths, pools, cars = [obj("Player")], [], [], []
    for i, (kind, z, lane, group, flags, *end) in enumerate(level_row["enemies"]):
        name = _vehicle_name(i, kind)
        pose = {"position": T.on_road(z, lane, bend, seed, rise=level_row["rise"]), "rotation": [0, T.heading(z, bend, seed), 0]}
        spawns.append(obj(name, **pose))
        pose = dict(pose)
        end = end[0] if end else _parking(level_row, i)
        stops = [z + PATH_STEP * k for k in range(int((end - z) // PATH_STEP) + 1)]
        stops += [end] if end - stops[-1] > 1.0 else []
        paths.append(obj(name, [{"type": "WaypointPath", "points": [T.on_road(s, lane, bend, seed, rise=level_row["rise"]) for s in stops]}]))
        follower = {"type": "PathFollower", "path": ref(f"{root}/Paths/{name}"),
                    "speed": round(SPEEDS[kind] * level_row["pace"], 2)}
        if "wave" in flags:
            pose["active"] = False
        pools.append(instance("enemy_bullets", name))
        body = "Body" if kind == "car" else "BikeEnemy"
        bullets = [ref(f"{root}/EnemyBullets/{name}/Bullet {k + 1}") for k in range(TPL.ENEMY_POOL)]
        groups[group].append(instance("enemy_car" if kind == "car" else "enemy_bike", name, [follower], [
            obj(body, [{"type": "Enemy_controller", "enemyDetector": DETECTOR}], [
                obj("Guns", [{"type": "Auto_shoot_enemy", "bullet": bullets}])])], **pose))
        cars.append(f"{root}/Enemies {group}/{name}")
    return groups, spawns, paths, pools, cars


def _hurdles(level_row, group):
    bend, seed = level_row["bend"], level_row["seed"]
    out = [instance("barrel", f"Barrel {k + 1}", [{"type": "Hardals", "enemyDetector": DETECTOR}],
                    position=T.on_road(z, off, bend, seed, rise=level_row["rise"]))
           for k, (z, off) in enumerate(level_row["barrels"][group])]
    out += [instance("crate", f"Crate {k + 1}", [{"type": "Coin", "enemyDetector": DETECTOR}],
                     position=T.on_road(z, off, bend, seed, rise=level_row["rise"]))
            for k, (z, off) in enumerate(level_row["crates"][group])]
    return out


def _hurdle_refs(root, level_row, kind, key):
    return [ref(f"{root}/Hurdles {g + 1}/{kind} {k + 1}") for g in (0, 1) for k in range(len(level_row[key][g]))]


def _pickups(level_row):
    bend, seed = level_row["bend"], level_row["seed"]
    return [instance("pickup_coin", f"Coin {k + 1}",
                     [{"type": "CoinCollectionScript", "CoinCollectSound": ref("Audio/Coins", "AudioSource")}],
                     position=T.on_road(z, off, bend, seed, 1.0, level_row["rise"]))
            for k, (z, off) in enumerate(level_row["pickups"])]


def _markers(level_row):
    bend, seed = level_row["bend"], level_row["seed"]
    out = []
    for key, name, tag in (("reach", "Reach", "reach"), ("reach2", "Reach2", "reach2"), ("reach3", "Reach3", "reach3"),
                           ("finish", "Finish", "finish"), ("finish2", "SecondFinish", "finish")):
        if key not in level_row["markers"]:
            continue
        z = level_row["markers"][key]
        kw = {"position": T.on_road(z, 0, bend, seed, 0.1, level_row["rise"]), "rotation": [0, T.heading(z, bend, seed), 0]}
        if tag == "finish":
            # The finish line is drawn; the wave markers are not.
            if key == "finish2":
                kw["active"] = False
            out.append(instance("marker", name, [], [obj("Gate", [model("road_finish_gate")])], tag=tag, **kw))
        else:
            out.append(instance("marker", name, tag=tag, **kw))
    return out


RAMP_PITCH = 12.0  # degrees


def _ramps(level_row):
    """Jump ramps across the road: planks of road tilted up towards the finish."""
    bend, seed = level_row["bend"], level_row["seed"]
    return [obj(f"Ramp {k + 1}", [{"type": "BoxCollider", "size": [6, 0.4, 8]}, box_mesh([6, 0.4, 8], "materials/road")],
                position=T.on_road(z, 0, bend, seed, 0.6, level_row["rise"]),
                rotation=[-RAMP_PITCH, T.heading(z, bend, seed), 0], tag="Street")
            for k, z in enumerate(level_row["ramps"])]


def look_rotation(eye, target):
    """Euler degrees (pitch, yaw, 0) that turn +Z from `eye` towards `target`."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 1), round(yaw, 1), 0]


OPENING = 13.5  # seconds of the mission's opening flight


def _opening_camera(root, level_row):
    """Flies low over the road from behind the rider to the first enemies while the level opens."""
    bend, seed = level_row["bend"], level_row["seed"]
    stops = list(range(-40, 381, 30))
    points = [[T.road_x(z, bend, seed), T.road_y(z, level_row["rise"], seed) + 14.0 - 6.0 * (z + 40) / 420.0, z]
              for z in stops]
    points = [[round(x, 2), y, z] for x, y, z in points]
    length = sum(math.dist(a, b) for a, b in zip(points, points[1:]))
    return [obj("OpeningFlight", [{"type": "WaypointPath", "points": points}]),
            obj("OpeningCamera", [{"type": "PathFollower", "path": ref(f"{root}/OpeningFlight"),
                                   "speed": round(length / OPENING, 2), "face_along": True}],
                [obj("Lens", [{"type": "Camera", "fov": 60, "far": 900, "depth": 2, "culling_mask": ~(1 << MAP_LAYER)}],
                     rotation=[14, 0, 0])],
                position=points[0], active=False)]


def pilot_route(level_row):
    """The road's middle line from the rider's spawn to past the finish, for the autoplay pilot."""
    bend, seed = level_row["bend"], level_row["seed"]
    stops = [0.0, 10.0] + [20.0 * k for k in range(1, int((T.ROAD_LENGTH - 20) // 20) + 1)]
    return obj("PilotRoute", [{"type": "WaypointPath", "points": [T.on_road(z, 0, bend, seed, rise=level_row["rise"]) for z in stops]}])


def _mission(root, i, level_row, cars):
    """The level's mission manager and its car-destroyed poll, on the level root."""
    car_coins, barrel_coins, crate_coins = level_row["coins"]
    hud = "Canvas/HUD"
    tally = "Canvas/Complete/Box/Tally"
    lm = {"type": "Level_Manager",
          "enableEnemy1": ref(f"{root}/Enemies 1"), "enableEnemy2": ref(f"{root}/Enemies 2"),
          "enableHeardels1": ref(f"{root}/Hurdles 1"), "enableHeardels2": ref(f"{root}/Hurdles 2"),
          "finishPoint": ref(f"{root}/Finish"),
          "level3FinishPoint": ref(f"{root}/SecondFinish") if "finish2" in level_row["markers"] else None,
          "allEnemysCars": [ref(c) for c in cars],
          "enemySpawnPosition": [ref(f"{root}/Spawns/{_vehicle_name(k, e[0])}") for k, e in enumerate(level_row["enemies"])],
          "playerSpawnPosition": ref(f"{root}/Spawns/Player"),
          "allBarrels": _hurdle_refs(root, level_row, "Barrel", "barrels"),
          "allCrate": _hurdle_refs(root, level_row, "Crate", "crates"),
          "player": ref("Player", "Player_controller"),
          "task": level_row["task"], "carCoins": car_coins, "BarrelCoins": barrel_coins, "crateCoins": crate_coins,
          "startWait": level_row["wait"],
          "cinematicCamraStart": ref(f"{root}/OpeningCamera"), "playerCamra": ref("Main Camera"),
          "cinematicCamraVictory": ref("VictoryStage/VictoryCamera"),
          "taskToAchiveText": ref(f"{hud}/Task/Done", "Text"), "taskTotalText": ref(f"{hud}/Task/Total", "Text"),
          "taskBackground": ref(f"{hud}/Task", "Image"),
          "totalVehicalsDdestroyText": ref(f"{hud}/Tally/Vehicles", "Text"),
          "totalVehicalsDdestroyText2": ref(f"{tally}/Vehicles", "Text"),
          "destroyBarrelsText": ref(f"{hud}/Tally/Barrels", "Text"),
          "destroyBarrelsText2": ref(f"{tally}/Barrels", "Text"),
          "totalDestroyCrate": ref(f"{hud}/Tally/Crates", "Text"), "totalDestroyCrate2": ref(f"{tally}/Crates", "Text"),
          "totalCoinsText": ref(f"{hud}/Tally/Total", "Text"), "totalCoinsText2": ref(f"{tally}/Total", "Text"),
          "levelReward": ref("Canvas/StartPanel/Reward", "Text"),
          "showCoinVisual": ref("Canvas/CoinPopup"), "showCoins": ref("Canvas/CoinPopup/Amount", "Text"),
          "showCoinVisualOnCreate": ref("Canvas/CratePopup"),
          "showCoinsOnCreate": ref("Canvas/CratePopup/Amount", "Text"),
          "coinAudioSource": ref("Audio/Coins")}
    return [lm, {"type": "Event_manager", "Cars": [ref(c) for c in cars]}]


def level_root(i, level_row):
    bend, seed = level_row["bend"], level_row["seed"]
    root = f"Levels/Level {i + 1}"
    groups, spawns, paths, pools, cars = _enemies(root, level_row)
    kids = [
        obj("Terrain", [{"type": "MeshRenderer", "mesh": {"shape": "height_field", "heights": heights_asset(i),
                                                          "size": [T.TERRAIN_SIZE, T.TERRAIN_SIZE]},
                         "material": "materials/ground"}],
            # The collider's grid starts at its object; the drawn field is centred on its own.
            [obj("Ground", [{"type": "HeightFieldCollider", "cell_size": [T.CELL, T.CELL], "heights": heights_asset(i)}],
                 position=[-T.TERRAIN_SIZE / 2, 0, -T.TERRAIN_SIZE / 2], tag="Street")],
            position=[0, 0, T.TERRAIN_CENTRE_Z], tag="Street"),
        obj("Road", [mesh("ribbon", "materials/road", points=T.road_points(bend, seed, level_row["rise"]), width=12)], tag="Street"),
        obj("Ramps", children=_ramps(level_row)),
        obj("MapRoad", [mesh("ribbon", "materials/map_road", points=T.road_points(bend, seed, level_row["rise"]), width=10)],
            layer=MAP_LAYER),
    ] + _markers(level_row) + [
        obj("Spawns", children=spawns),
        obj("Paths", children=paths),
        pilot_route(level_row),
        obj("Enemies 1", children=groups[1]),
        obj("Enemies 2", children=groups[2]),
        obj("EnemyBullets", children=pools),
        obj("Hurdles 1", children=_hurdles(level_row, 0)),
        obj("Hurdles 2", children=_hurdles(level_row, 1)),
        obj("Pickups", children=_pickups(level_row)),
        obj("Zones", children=[instance("zone", f"Fail Zone {k + 1}",
                                        [{"type": "fail_Scipt", "panel_fail": ref("Canvas/Fail"),
                                          "gameplay": ref("Canvas/HUD")}],
                                        position=T.on_road(z, off, bend, seed, rise=level_row["rise"]))
                               for k, (z, off) in enumerate(level_row["zones"])]),
    ] + _opening_camera(root, level_row) + [
        obj("Props", children=_props(level_row)),
        obj("Bounds", children=_bounds()),
    ]
    return obj(f"Level {i + 1}", _mission(root, i, level_row, cars), kids, active=False)


def _tally():
    """The coins earned by kind, one row each: a caption, and the value label the game writes."""
    rows = (("Vehicles", "Vehicles"), ("Barrels", "Barrels"), ("Crates", "Crates"), ("Total", "Coins"))
    out = []
    for k, (name, caption) in enumerate(rows):
        out.append(label(f"{name}Caption", caption, rect((0, 0), (0, 0), (180, 44), (10, 44 * k), (0, 0)), 32,
                         "#ffffffc0", "left"))
        out.append(label(name, "0", rect((0, 0), (0, 0), (110, 44), (190, 44 * k), (0, 0)), 34, "#ffd34d", "left", True))
    return out


def _pitch_button(name, caption, direction, y):
    """Held in the air, turns the bike about its lateral axis (the rider's pitch control)."""
    rotate = lambda v: [action("Player", "Rotate", v, "CarRotate")]
    # Dark, so that they read on snow as well as on sand.
    return obj(name, [rect((1, 1), (1, 1), (260, 100), (-30, y), (1, 1)), image("#000000a0"),
                      {"type": "PointerEvents", "on_down": rotate(direction), "on_up": rotate(0)}],
               [label("Label", caption, full(), 30, "#ffffff", bold=True)])


def top_bar(countdown=False):
    """The riding HUD's top row: the elapsed time and the coin total, and in the shooting levels the
    countdown. It lives in the HUD: it stands still while the HUD is hidden (the opening, the pause,
    the ending) and stops for good with the result."""
    kids = [label("Timer", "0:0.00", rect((0.5, 0), (0.5, 0), (360, 100), (0, 5), (0.5, 0)), 56, "#ffffff", bold=True)]
    if countdown:
        kids.append(obj("Countdown", [rect((0, 0), (0, 0), (240, 100), (30, 5), (0, 0)),
                                      text("02:30", 56, "#ff8a65", "left", True),
                                      {"type": "TimerCounter", "TimerMinutesText": ref("Canvas/HUD/TopBar/Countdown", "Text")}]))
    kids.append(obj("Coins", [rect((1, 0), (1, 0), (330, 90), (-150, 10), (1, 0)), image("#00000000")], [
        obj("Icon", [rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)), image("#ffd34d")]),
        label("TotalCoins", "0", rect((0, 0), (1, 1), (-90, 0), (45, 0)), 48, "#ffd34d", "left", True),
    ]))
    return obj("TopBar", [rect((0, 0), (1, 0), (0, 110), (0, 0), (0.5, 0)), image("#0000005a")], kids)


def hud():
    h = obj("HUD", [below_banner()], [
        top_bar(countdown=True),
        # The rider's damage: the bar fills as enemy bullets hit.
        obj("Health", [rect((0, 0), (0, 0), (420, 34), (30, 130), (0, 0)), image("#00000090")], [
            obj("Fill", [full(), image("#e53935", fill_amount=0)]),
            label("Caption", "DAMAGE", full(), 26, "#ffffff", bold=True)]),
        # Enemies destroyed out of the level's task; turns green when the task is reached.
        obj("Task", [rect((0, 0), (0, 0), (420, 70), (30, 176), (0, 0)), image("#00000090")], [
            label("Caption", "ENEMIES", rect((0, 0), (0, 1), (200, 0), (16, 0), (0, 0.5)), 34, "#ffffffc0", "left"),
            label("Done", "0", rect((0, 0), (0, 1), (80, 0), (230, 0), (0, 0.5)), 48, "#ffffff", "right", True),
            label("Slash", "/", rect((0, 0), (0, 1), (30, 0), (315, 0), (0, 0.5)), 48, "#ffffff"),
            label("Total", "0", rect((0, 0), (0, 1), (60, 0), (345, 0), (0, 0.5)), 48, "#ffffff", "left", True)]),
        obj("Tally", [rect((0, 0), (0, 0), (300, 176), (30, 262), (0, 0)), image("#00000060")],
            _tally()),
        _pitch_button("NoseUp", "NOSE UP", -1, -250),
        _pitch_button("NoseDown", "NOSE DOWN", 1, -130),
        button("PauseButton", "II", rect((1, 0), (1, 0), (100, 90), (-20, 10), (1, 0)), gc_cmd("pause"), "#ffffffd0"),
        # On a backing, so the line reads over snow and sky alike; gone after ten seconds of riding.
        obj("Hint", [rect((0.5, 1), (0.5, 1), (900, 60), (0, -30), (0.5, 1)), image("#000000b0", raycast_target=False),
                     {"type": "HideAfter", "seconds": 10.0}], [
            label("Line", "Arrow keys or WASD to ride - the guns fire by themselves", full(), 32, "#ffffff")]),
    ], active=True)
    h["components"] += [{"type": "ObjectToggle"}, {"type": "KeyBinding", "key": "escape", "actions": gc_cmd("pause")}]
    return h


def _popup(name, caption, y):
    return obj(name, [rect((0.5, 0.5), (0.5, 0.5), (420, 90), (0, y)), image("#000000a0")], [
        label("Caption", caption, rect((0, 0), (0.55, 1), (0, 0), (0, 0), (0, 0)), 40, "#ffffff", "right", True),
        label("Amount", "0", rect((0.58, 0), (1, 1), (0, 0), (0, 0), (0, 0)), 48, "#ffd34d", "left", True),
    ], active=False)


def environment():
    """The level looks' fields of the controller (both level scenes dress the same way)."""
    env = {"snowEffect": ref("Weather/Snow"), "playerSnow": ref("Player/PlayerSnow"),
           "rainVfx": ref("Weather/Rain"), "playerRainVfx": ref("Player/PlayerRain"),
           "rockMaterial": "materials/rock", "treeMaterial": "materials/tree",
           "bushesMaterial": "materials/bushes", "groundMaterial": "materials/ground",
           "fogColor1": "#d9c49aff", "fogColor2": "#b07a6cff", "fogColor3": "#7d858eff", "fogColor4": "#e4ecf4ff",
           "skyBox1": "materials/sky_desert", "skyBox2": "materials/sky_dusk",
           "skyBox3": "materials/sky_rain", "skyBox4": "materials/sky_snow"}
    for m, prefix in (("roc", "rock"), ("tree", "tree"), ("bushes", "bushes"), ("ground", "ground")):
        for n in (1, 2, 3):
            env[f"{m}Texture{n}"] = f"textures/{prefix}_{n}"
    return env


def controller():
    gc = {"type": "Game_controller",
          "Levels": [ref(f"Levels/Level {i + 1}") for i in range(len(LEVELS))],
          "gamePlayManue": ref("Canvas/HUD"), "startPanel": ref("Canvas/StartPanel"),
          "pauseManue": ref("Canvas/Pause"), "settingManue": ref("Canvas/Settings"),
          "completeManue": ref("Canvas/Complete"), "failManue": ref("Canvas/Fail"),
          "nextButton": ref("Canvas/Complete/Box/Next"),
          "victoryStage": ref("VictoryStage"), "MapCamera": ref("MapCamera"),
          "currentLevelBox": ref("Canvas/LevelBox"), "Player": ref("Player"), "playerSounds": ref("Player/PlayerSounds"),
          "timertext": ref("Canvas/HUD/TopBar/Timer", "Text"), "TotalCoins": ref("Canvas/HUD/TopBar/Coins/TotalCoins", "Text"),
          "CurrentLevelText": ref("Canvas/LevelBox/CurrentLevelText", "Text"),
          "clickEffect": ref("Audio/Click", "AudioSource"), "CoinManagerAudioSource": ref("Audio/Coins", "AudioSource")}
    gc.update(environment())
    return obj("GameController", [gc])


def _complete_panel(levels):
    p = panel("Complete", "Level Complete!", [("Next", "Next level", gc_cmd("next")), ("Retry", "Play again", gc_cmd("retry")),
                                              ("Levels", "Level selection", gc_cmd(levels)), ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="Level reward booked")
    # The coins of the ride by kind, between the buttons and the booked line.
    box = p["children"][0]
    box["components"][0]["size"][1] += 200
    box["children"].append(obj("Tally", [rect((0.5, 1), (0.5, 1), (300, 176), (0, -100), (0.5, 1))],
                               _tally()))
    return p


def _shows_sound(settings):
    """The sound toggle's caption says which way it is set ("sound" 1 is muted)."""
    box = settings["children"][0]
    toggle = next(b for b in box["children"] if b.get("name") == "SoundToggle")
    toggle["children"][0]["components"].append({"type": "PreferenceLabel", "key": "sound", "value": 1,
                                                "when_equal": "Sound: off", "otherwise": "Sound: on"})
    return settings


def interface():
    levels = "level_Selction_panel_Simple_mode"
    # Settings opens in the pause panel's place, one panel at a time, and closing it brings the
    # pause panel back.
    show_pause, hide_pause = (action("Canvas/Pause", op, None, "ObjectToggle") for op in ("show", "hide"))
    close_settings = gc_cmd("closesetting") + [show_pause]
    pause = panel("Pause", "Paused", [("Resume", "Resume", gc_cmd("resume")), ("Retry", "Retry", gc_cmd("retry")),
                                      ("Settings", "Settings", gc_cmd("setting") + [hide_pause]),
                                      ("Home", "Home", gc_cmd("home"))],
                  components=[{"type": "KeyBinding", "key": "escape", "priority": 1, "actions": gc_cmd("resume")},
                              {"type": "ObjectToggle"}])
    return canvas([
        hud(),
        # Bottom left: clear of the top banner, of the HUD and of the panels' boxes.
        obj("LevelBox", [rect((0, 1), (0, 1), (360, 96), (40, -24), (0, 1)), image("#202830e0")], [
            label("CurrentLevelText", "Level 1", full(), 60, "#ffd34d", bold=True)], active=False),
        obj("StartPanel", [full()], [
            label("Ready", "Get ready!", rect((0.5, 0.5), (0.5, 0.5), (900, 160)), 96, "#ffffff", bold=True),
            label("Goal", "Destroy the enemy vehicles before the finish line",
                  rect((0.5, 0.5), (0.5, 0.5), (1200, 70), (0, -110)), 44, "#ffffffd0"),
            label("RewardCaption", "Level reward", rect((0.5, 0.5), (0.5, 0.5), (300, 60), (-80, -180)), 40,
                  "#ffd34d", "right"),
            label("Reward", "0", rect((0.5, 0.5), (0.5, 0.5), (200, 60), (90, -180)), 44, "#ffd34d", "left", True),
        ], active=False),
        _popup("CoinPopup", "+ coins", 120),
        _popup("CratePopup", "crate +", 220),
        pause,
        _shows_sound(panel("Settings", "Settings", [("SoundToggle", "Sound on / off",
                                        [action("GameController", "Sound", None, "Game_controller")]),
                                       ("Close", "Close", close_settings)],
              # Escape closes the topmost panel first: settings, then the pause panel under it.
              components=[{"type": "KeyBinding", "key": "escape", "priority": 2, "actions": close_settings}])),
        _complete_panel(levels),
        panel("Fail", "Level Failed", [("Retry", "Try again", gc_cmd("retry")), ("Levels", "Level selection", gc_cmd(levels)),
                                       ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="Coins from this ride booked"),
    ])


def rider():
    """The rider's shooting bike with its HUD bar, its hit overlay and its guns' pools."""
    guns = [obj(gun, [{"type": "Auto_Shoot", "bullet": [ref(f"PlayerBullets/{side}/Bullet {k + 1}")
                                                        for k in range(TPL.PLAYER_POOL)]}])
            for gun, side in (("Left Gun", "Left"), ("Right Gun", "Right"))]
    return instance("shooting_bike", "Player", [
        {"type": "Player_controller", "healthBar": ref("Canvas/HUD/Health/Fill", "Image"),
         "hitEffect": ref("Canvas/HitOverlay", "Image")}],
        [obj("Guns", children=guns),
         obj("MapIcon", [box_mesh([8, 0.1, 8], "materials/map_rider")], position=[0, 8, 0], layer=MAP_LAYER)],
        position=[0, 0, 0])


VICTORY_AT = [0, 0, -45]  # behind the start of every road, on the valley floor


def victory_stage():
    """Where a won level ends: a podium with the armed victory character firing into the air."""
    shoot = {"name": "Shoot", "tag": "gunplay", "length": 2.5, "loop": False}
    man = obj("VictoryMan", [
        {"type": "Animator", "entry": "Cheer",
         "states": [{"name": "Cheer", "tag": "", "length": 1.5, "loop": False}, shoot],
         "transitions": [{"from": "Cheer", "to": "Shoot", "after": 1.5}, {"from": "Shoot", "to": "Cheer", "after": 2.5}]},
        model("victory_man")], [
        obj("Gun", [box_mesh([0.14, 0.14, 0.8], "materials/bike_metal")], [
            obj("Muzzle", position=[0, 0, 0.45]),
            obj("Flash", [{"type": "ParticleEmitter", "preset": "sparks", "rate": 60, "box": [0.1, 0.1, 0.1]}],
                position=[0, 0, 0.5], active=False)], position=[0.35, 0.3, 0.3], rotation=[-35, 0, 0]),
    ], position=[0, 1.55, 0], rotation=[0, 180, 0])
    eye = [3.5, 2.6, -6.5]
    return obj("VictoryStage", [
        {"type": "Victory_Shooting", "victoryMan": ref("VictoryStage/VictoryMan", "Animator"), "fireRate": 0.15,
         "cBullet": {"template": "victory_bullet"}, "instentiatePoint": ref("VictoryStage/VictoryMan/Gun/Muzzle"),
         "muzzelFlash": ref("VictoryStage/VictoryMan/Gun/Flash")}], [
        obj("Podium", [model("podium")]),
        man,
        obj("Confetti", [{"type": "ParticleEmitter", "preset": "confetti", "box": [3, 0.5, 3]}], position=[0, 4, 0]),
        obj("WinMusic", [{"type": "AudioSource", "clip": "sounds/victory_music", "loop": True, "play_on_activate": True},
                         {"type": "WinMusicHandler"}]),
        obj("VictoryCamera", [{"type": "Camera", "fov": 50, "far": 900, "depth": 3}], position=eye,
            rotation=look_rotation(eye, [0, 1.8, 0]), active=False),
    ], position=VICTORY_AT, active=False)


def level_sounds():
    """The stunt cheers, the click and the coin sound, shared by both level scenes."""
    return [
        obj("StuntSounds", [{"type": "AudioSource", "volume": 0.9},
                            {"type": "SoundsHandler", "StuntSoundSource": ref("StuntSounds", "AudioSource"),
                             "StuntsAudios": ["sounds/stunt_wow", "sounds/stunt_yeah", "sounds/stunt_awesome"]}]),
        obj("Audio", children=[
            obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}]),
            obj("Coins", [{"type": "AudioSource", "clip": "sounds/coin"}]),
        ]),
    ]


def gameplay():
    objects = [
        controller(),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.1}], rotation=[50, -30, 0]),
        obj("Main Camera", [{"type": "Camera", "fov": 60, "far": 900, "depth": 0, "culling_mask": ~(1 << MAP_LAYER)},
                            {"type": "BikeCamera", "target": ref("Player"), "distance": 7.5, "height": 3.0, "angle": 13}],
            position=[0, 3.0, -7.0], rotation=[12, 0, 0]),
        obj("MapCamera", [{"type": "Camera", "orthographic": True, "ortho_size": MAP_HALF_HEIGHT, "depth": 1,
                           "viewport": MAP_VIEWPORT, "culling_mask": 1 << MAP_LAYER, "clear_to_sky": False,
                           "clear_colour": "#243228"},
                          {"type": "MapView", "target": ref("Player"), "height": 100}], position=[0, 100, 0],
            rotation=[90, 0, 0]),
        # The rider comes before the levels, so the first bike controller in the scene is the rider's.
        rider(),
        # The rider's bullets wait beside the bike, in the world (see templates.bullet_pool).
        obj("PlayerBullets", children=[instance("bullet_pool", "Left"), instance("bullet_pool", "Right")]),
        obj("Levels", children=[level_root(i, s) for i, s in enumerate(LEVELS)]),
        # Under every level: a bike that ever gets below the ground ends the level as a failure zone does.
        obj("FallZone", [{"type": "BoxCollider", "is_trigger": True, "size": [2000, 20, 2000]},
                         {"type": "fail_Scipt", "panel_fail": ref("Canvas/Fail"), "gameplay": ref("Canvas/HUD")}],
            position=[0, -40, T.TERRAIN_CENTRE_Z], layer=MARKER_LAYER),
        # Under every level: a bike that ever gets below the ground ends the level as a failure zone does.
        obj("FallZone", [{"type": "BoxCollider", "is_trigger": True, "size": [2000, 20, 2000]},
                         {"type": "fail_Scipt", "panel_fail": ref("Canvas/Fail"), "gameplay": ref("Canvas/HUD")}],
            position=[0, -40, T.TERRAIN_CENTRE_Z], layer=MARKER_LAYER),
        obj("Weather", children=[
            obj("Snow", [{"type": "ParticleEmitter", "preset": "snow", "box": [40, 1, 60], "rate": 300}], position=[0, 18, 40],
                active=False),
            obj("Rain", [{"type": "ParticleEmitter", "preset": "rain", "box": [40, 1, 60], "rate": 600}], position=[0, 20, 40],
                active=False),
        ]),
        victory_stage(),
        *level_sounds(),
        interface(),
    ]
    # The hit overlay covers the whole screen above the HUD; the rider's hits colour its rim, which
    # the vignette keeps off the middle of the view even at the full alpha a hit writes.
    objects[-1]["children"].append(obj("HitOverlay", [full(), image("#ff000000", sprite="textures/hit_vignette",
                                                                   raycast_target=False)]))
    return {"objects": objects, "fog": {"enabled": True, "colour": "#c8d2dc", "density": 0.004},
            "sky": "materials/sky_desert"}
