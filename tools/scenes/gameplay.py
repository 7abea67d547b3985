"""The shooting scene "Gameplay": its controller, ten levels from shooting_levels.py, the rider,
weather, sounds, cameras and the interface."""
import random

from . import terrain as T
from .common import action, box_mesh, gc_cmd, instance, mesh, model, obj, r2, ref
from .shooting_levels import LEVELS
from .ui import below_banner, canvas, full, image, label, rect
from .widgets import button, panel

PATH_STEP = 40.0  # metres between the waypoints of an enemy's path


def heights_asset(i):
    return f"heights/level_{i + 1}"


def heights_file(i, spec):
    return {"columns": T.GRID, "rows": T.GRID, "heights": T.heights(spec["hills"], spec["bend"], spec["seed"])}


def prop(k, rnd, x, z):
    """A tree, rock or bush at (x, z), on the level look's shared materials."""
    kind = rnd.random()
    if kind < 0.45:
        h = rnd.uniform(3, 7)
        r = rnd.uniform(1.6, 2.6)
        return obj(f"Tree {k}", children=[
            obj("Model", [model("tree_trunk", "materials/trunk")], scale=[1, r2(h), 1]),
            obj("Crown", [model("tree_crown", "materials/tree")], position=[0, h / 2 + 1.2, 0], scale=[r, r, r])],
            position=[r2(x), h / 2, r2(z)])
    if kind < 0.75:
        s = rnd.uniform(1.2, 4.0)
        return obj(f"Rock {k}", children=[
            obj("Model", [model("rock", "materials/rock")], scale=[r2(s), r2(s * 0.7), r2(s * 1.2)])],
            position=[r2(x), s * 0.3, r2(z)], rotation=[rnd.uniform(-10, 10), rnd.uniform(0, 90), 0])
    s = rnd.uniform(0.8, 1.6)
    return obj(f"Bush {k}", children=[obj("Model", [model("bush", "materials/bushes")], scale=[s, s, s])],
               position=[r2(x), s * 0.5, r2(z)])


def _props(spec):
    bend, seed = spec["bend"], spec["seed"]
    rnd = random.Random(seed * 31)
    props = []
    for k in range(int(40 * spec["props"])):
        z = rnd.uniform(0, 580)
        side = rnd.choice([-1, 1])
        x = T.road_x(z, bend, seed) + side * rnd.uniform(10, 60)
        props.append(prop(k, rnd, x, z))
    return props


def _enemies(root, spec):
    """Vehicles in their groups, their start poses and the paths they drive."""
    bend, seed = spec["bend"], spec["seed"]
    groups = {1: [], 2: []}
    spawns, paths = [obj("Player")], []
    for i, (kind, z, lane, group, flags) in enumerate(spec["enemies"]):
        name = f"{'Car' if kind == 'car' else 'Bike'} {i + 1}"
        pose = {"position": T.on_road(z, lane, bend, seed), "rotation": [0, T.heading(z, bend, seed), 0]}
        spawns.append(obj(name, **pose))
        pose = dict(pose)
        stops = [z + PATH_STEP * k for k in range(int((T.ROAD_LENGTH - 20 - z) // PATH_STEP) + 1)]
        paths.append(obj(name, [{"type": "WaypointPath", "points": [T.on_road(s, lane, bend, seed) for s in stops]}]))
        follower = {"type": "PathFollower", "path": ref(f"{root}/Paths/{name}")}
        if "wave" in flags:
            pose["active"] = False
        groups[group].append(instance("enemy_car" if kind == "car" else "enemy_bike", name, [follower], **pose))
    return groups, spawns, paths


def _hurdles(spec, group):
    bend, seed = spec["bend"], spec["seed"]
    out = [instance("barrel", f"Barrel {k + 1}", position=T.on_road(z, off, bend, seed))
           for k, (z, off) in enumerate(spec["barrels"][group])]
    out += [instance("crate", f"Crate {k + 1}", position=T.on_road(z, off, bend, seed))
            for k, (z, off) in enumerate(spec["crates"][group])]
    return out


def _markers(spec):
    bend, seed = spec["bend"], spec["seed"]
    out = []
    for key, name, tag in (("reach", "Reach", "reach"), ("reach2", "Reach2", "reach2"), ("reach3", "Reach3", "reach3"),
                           ("finish", "Finish", "finish"), ("finish2", "SecondFinish", "finish")):
        if key not in spec["markers"]:
            continue
        z = spec["markers"][key]
        kw = {"position": T.on_road(z, 0, bend, seed, 0.1), "rotation": [0, T.heading(z, bend, seed), 0]}
        if tag == "finish":
            # The finish line is drawn; the wave markers are not.
            if key == "finish2":
                kw["active"] = False
            out.append(instance("marker", name, [box_mesh([14, 0.2, 3], "materials/finish")], tag=tag, **kw))
        else:
            out.append(instance("marker", name, tag=tag, **kw))
    return out


def level_root(i, spec):
    bend, seed = spec["bend"], spec["seed"]
    root = f"Levels/Level {i + 1}"
    groups, spawns, paths = _enemies(root, spec)
    kids = [
        obj("Terrain", [{"type": "MeshRenderer", "mesh": {"shape": "height_field", "heights": heights_asset(i),
                                                          "size": [T.TERRAIN_SIZE, T.TERRAIN_SIZE]},
                         "material": "materials/ground"}],
            # The collider's grid starts at its object; the drawn field is centred on its own.
            [obj("Ground", [{"type": "HeightFieldCollider", "cell_size": [T.CELL, T.CELL], "heights": heights_asset(i)}],
                 position=[-T.TERRAIN_SIZE / 2, 0, -T.TERRAIN_SIZE / 2])],
            position=[0, 0, T.TERRAIN_CENTRE_Z], tag="Street"),
        obj("Road", [mesh("ribbon", "materials/road", points=T.road_points(bend, seed), width=12)], tag="Street"),
    ] + _markers(spec) + [
        obj("Spawns", children=spawns),
        obj("Paths", children=paths),
        obj("Enemies 1", children=groups[1]),
        obj("Enemies 2", children=groups[2]),
        obj("Hurdles 1", children=_hurdles(spec, 0)),
        obj("Hurdles 2", children=_hurdles(spec, 1)),
        obj("Zones", children=[instance("zone", f"Fail Zone {k + 1}", position=T.on_road(z, off, bend, seed))
                               for k, (z, off) in enumerate(spec["zones"])]),
        obj("Props", children=_props(spec)),
    ]
    return obj(f"Level {i + 1}", children=kids, active=False)


def top_bar():
    """The riding HUD's top row: the elapsed time and the coin total."""
    return obj("TopBar", [rect((0, 0), (1, 0), (0, 110), (0, 0), (0.5, 0)), image("#0000005a")], [
        label("Timer", "0:0.00", rect((0.5, 0), (0.5, 0), (360, 100), (0, 5), (0.5, 0)), 56, "#ffffff", bold=True),
        obj("Coins", [rect((1, 0), (1, 0), (330, 90), (-150, 10), (1, 0)), image("#00000000")], [
            obj("Icon", [rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)), image("#ffd34d")]),
            label("TotalCoins", "0", rect((0, 0), (1, 1), (-90, 0), (45, 0)), 48, "#ffd34d", "left", True),
        ]),
    ])


def hud():
    h = obj("HUD", [below_banner()], [
        top_bar(),
        button("PauseButton", "II", rect((1, 0), (1, 0), (100, 90), (-20, 10), (1, 0)), gc_cmd("pause"), "#ffffffd0"),
        label("Hint", "Arrow keys or WASD to ride - the guns fire by themselves",
              rect((0.5, 1), (0.5, 1), (900, 60), (0, -30), (0.5, 1)), 32, "#ffffffc0"),
    ], active=True)
    h["components"] += [{"type": "ObjectToggle"}, {"type": "KeyBinding", "key": "escape", "actions": gc_cmd("pause")}]
    return h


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


def interface():
    levels = "level_Selction_panel_Simple_mode"
    pause = panel("Pause", "Paused", [("Resume", "Resume", gc_cmd("resume")), ("Retry", "Retry", gc_cmd("retry")),
                                      ("Settings", "Settings", gc_cmd("setting")), ("Home", "Home", gc_cmd("home"))],
                  components=[{"type": "KeyBinding", "key": "escape", "actions": gc_cmd("resume")}])
    return canvas([
        hud(),
        # Bottom left: clear of the top banner, of the HUD and of the panels' boxes.
        obj("LevelBox", [rect((0, 1), (0, 1), (360, 96), (40, -24), (0, 1)), image("#202830e0")], [
            label("CurrentLevelText", "Level 1", full(), 60, "#ffd34d", bold=True)], active=False),
        obj("StartPanel", [full()], [label("Ready", "Get ready!", rect((0.5, 0.5), (0.5, 0.5), (900, 160)), 96, "#ffffff",
                                           bold=True)], active=False),
        pause,
        panel("Settings", "Settings", [("SoundToggle", "Sound on / off",
                                        [action("GameController", "Sound", None, "Game_controller")]),
                                       ("Close", "Close", gc_cmd("closesetting"))]),
        panel("Complete", "Level Complete!", [("Next", "Next level", gc_cmd("next")), ("Retry", "Play again", gc_cmd("retry")),
                                              ("Levels", "Level selection", gc_cmd(levels)), ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="Level reward booked"),
        panel("Fail", "Level Failed", [("Retry", "Try again", gc_cmd("retry")), ("Levels", "Level selection", gc_cmd(levels)),
                                       ("Home", "Home", gc_cmd("home"))],
              "result_panel", reward="Coins from this ride booked"),
    ])


def gameplay():
    objects = [
        controller(),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.1}], rotation=[50, -30, 0]),
        obj("Main Camera", [{"type": "Camera", "fov": 60, "far": 900, "depth": 0},
                            {"type": "BikeCamera", "target": ref("Player"), "distance": 7.5, "height": 3.0, "angle": 13}],
            position=[0, 3.0, -7.0], rotation=[12, 0, 0]),
        # Stands in for the mission manager's opening until it exists: the HUD comes up after 3 s.
        obj("Opening", [{"type": "TimedActions", "delay": 3.0,
                         "actions": [action("Canvas/HUD", "show", None, "ObjectToggle")]}]),
        obj("MapCamera", [{"type": "Camera", "orthographic": True, "ortho_size": 60, "depth": -1}], position=[0, 120, 60],
            rotation=[90, 0, 0]),
        # The rider comes before the levels, so the first bike controller in the scene is the rider's.
        instance("bike", "Player", position=[0, 0, 0]),
        # The rider's bullets wait beside the bike, in the world (see templates.bullet_pool).
        obj("PlayerBullets", children=[instance("bullet_pool", "Left"), instance("bullet_pool", "Right")]),
        obj("Levels", children=[level_root(i, s) for i, s in enumerate(LEVELS)]),
        obj("Weather", children=[
            obj("Snow", [{"type": "ParticleEmitter", "preset": "snow", "box": [40, 1, 60], "rate": 300}], position=[0, 18, 40],
                active=False),
            obj("Rain", [{"type": "ParticleEmitter", "preset": "rain", "box": [40, 1, 60], "rate": 600}], position=[0, 20, 40],
                active=False),
        ]),
        obj("VictoryStage", [{"type": "ParticleEmitter", "preset": "confetti", "box": [3, 0.5, 3]}], [
            obj("WinMusic", [{"type": "AudioSource", "clip": "sounds/victory_music", "loop": True, "play_on_activate": True},
                             {"type": "WinMusicHandler"}])], position=[0, 4, 6], active=False),
        obj("StuntSounds", [{"type": "AudioSource", "volume": 0.9},
                            {"type": "SoundsHandler", "StuntSoundSource": ref("StuntSounds", "AudioSource"),
                             "StuntsAudios": ["sounds/stunt_wow", "sounds/stunt_yeah", "sounds/stunt_awesome"]}]),
        obj("Audio", children=[
            obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}]),
            obj("Coins", [{"type": "AudioSource", "clip": "sounds/coin"}]),
        ]),
        interface(),
    ]
    return {"objects": objects, "fog": {"enabled": True, "colour": "#c8d2dc", "density": 0.004},
            "sky": "materials/sky_desert"}
