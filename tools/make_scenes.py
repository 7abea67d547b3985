#!/usr/bin/env python3
"""Writes the game's scene files (assets/scenes/*.json) and the build list.

The scenes are data, but the ten level roots, the panels and their buttons are regular enough that
writing them by hand would only invite slips; this script is their source. Run it after editing:
    python3 tools/make_scenes.py
"""
import json
import math
import os
import random

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(rel, obj, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(obj, f, separators=(",", ":"))
        else:
            json.dump(obj, f, indent=1)
        f.write("\n")


def obj(name, components=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def action(target, operation, argument=None, component=None):
    a = {"target": ref(target, component), "operation": operation}
    if argument is not None:
        a["argument"] = argument
    return a


# ---------------------------------------------------------------- UI helpers

def rect(anchor_min, anchor_max, size, position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectLayout", "anchor_min": list(anchor_min), "anchor_max": list(anchor_max),
            "pivot": list(pivot), "position": list(position), "size": list(size)}


def full():
    return rect((0, 0), (1, 1), (0, 0))


def image(colour, **kw):
    c = {"type": "Image", "colour": colour}
    c.update(kw)
    return c


def text(t, size=40, colour="#ffffff", align="center", bold=False):
    return {"type": "Text", "text": t, "font_size": size, "colour": colour, "align": align, "bold": bold,
            "raycast_target": False}


def label(name, t, layout, size=40, colour="#ffffff", align="center", bold=False, **kw):
    return obj(name, [layout, text(t, size, colour, align, bold)], **kw)


def button(name, caption, layout, actions, colour="#f2a22c", text_colour="#1b1b1b", size=40, **kw):
    return obj(name, [layout, image(colour), {"type": "Button", "on_click": actions}],
               [label("Label", caption, full(), size, text_colour, bold=True)], **kw)


def panel(name, title, buttons, active=False, colour="#101820d8", extra=None):
    kids = [obj("Backdrop", [full(), image("#00000080")]),
            obj("Box", [rect((0.5, 0.5), (0.5, 0.5), (760, 180 + 110 * len(buttons))), image(colour)],
                [label("Title", title, rect((0, 0), (1, 0), (0, 120), (0, 0), (0.5, 0)), 64, "#ffd34d", bold=True)]
                + [button(b[0], b[1], rect((0.5, 0), (0.5, 0), (560, 90), (0, 150 + 110 * i), (0.5, 0)), b[2])
                   for i, b in enumerate(buttons)]
                + (extra or []))]
    return obj(name, [full()], kids, active=active)


def with_key(o, key, actions):
    o["components"].append({"type": "KeyBinding", "key": key, "actions": actions})
    return o


def gc_cmd(cmd):
    return [action("GameController", "Main_Manue", cmd, "Game_controller")]


# ---------------------------------------------------------------- levels

# Per level: (terrain hills, road bend, seed, prop density). Looks come from the controller's table.
LEVELS = [
    ("Frozen Pass", 6.0, 18.0, 1, 1.0),
    ("Dusk Canyon", 9.0, 30.0, 2, 0.7),
    ("Dune Run", 4.0, 12.0, 3, 0.5),
    ("Storm Ridge", 7.0, 24.0, 4, 0.9),
    ("Pine Trail", 5.0, 36.0, 5, 1.3),
    ("Mesa Loop", 10.0, 20.0, 6, 0.6),
    ("Timber Gorge", 8.0, 28.0, 7, 1.2),
    ("Red Rock", 6.5, 16.0, 8, 0.8),
    ("Flood Plain", 3.0, 26.0, 9, 1.0),
    ("Glacier Drop", 9.5, 22.0, 10, 1.1),
]

ROAD_LENGTH = 600.0
TERRAIN_SIZE = 700.0
GRID = 41


def road_points(bend, seed):
    pts = []
    for i in range(61):
        z = -20.0 + ROAD_LENGTH * i / 60.0
        pts.append([round(road_x(z, bend, seed), 2), 0.04, round(z, 2)])
    return pts


def road_x(z, bend, seed):
    # Every road starts straight ahead of the rider at the origin, then bends its own way.
    rnd = random.Random(seed * 7)
    phase = rnd.uniform(0, math.pi)
    f = lambda v: bend * math.sin(v / 90.0 + phase) + bend * 0.4 * math.sin(v / 37.0)
    if z <= 0:
        return 0.0
    ramp = min(1.0, z / 80.0)
    return (f(z) - f(0)) * ramp * ramp


def terrain(hills, bend, seed):
    rnd = random.Random(seed)
    a, b, c = rnd.uniform(0, 6), rnd.uniform(0, 6), rnd.uniform(0, 6)
    heights = []
    for r in range(GRID):
        z = -TERRAIN_SIZE / 2 + TERRAIN_SIZE * r / (GRID - 1) + 280.0
        for col in range(GRID):
            x = -TERRAIN_SIZE / 2 + TERRAIN_SIZE * col / (GRID - 1)
            h = hills * (math.sin(x / 53.0 + a) * math.cos(z / 61.0 + b) + 0.5 * math.sin((x + z) / 29.0 + c))
            d = abs(x - road_x(z, bend, seed))
            flat = min(1.0, max(0.0, (d - 12.0) / 40.0))  # the road runs in a flat valley
            heights.append(round(h * flat * flat, 2))
    return heights


def level_root(i, spec):
    name, hills, bend, seed, density = spec
    rnd = random.Random(seed * 31)
    heights = terrain(hills, bend, seed)
    cell = TERRAIN_SIZE / (GRID - 1)
    kids = [
        obj("Terrain", [{"type": "MeshRenderer", "mesh": {"shape": "height_field", "heights": heights, "columns": GRID,
                                                          "rows": GRID, "size": [TERRAIN_SIZE, TERRAIN_SIZE]},
                         "material": "materials/ground"}],
            # The collider's grid starts at its object; the drawn field is centred on its own.
            [obj("Ground", [{"type": "HeightFieldCollider", "columns": GRID, "rows": GRID, "cell_size": [cell, cell],
                             "heights": heights}], position=[-TERRAIN_SIZE / 2, 0, -TERRAIN_SIZE / 2])],
            position=[0, 0, 280], tag="Street"),
        obj("Road", [{"type": "MeshRenderer", "mesh": {"shape": "ribbon", "points": road_points(bend, seed), "width": 12},
                      "material": "materials/road"}], tag="Street"),
        obj("Finish", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [14, 0.2, 3]}, "material": "materials/finish"}],
            position=[round(road_x(560, bend, seed), 2), 0.1, 560], tag="finish"),
    ]
    props = []
    count = int(40 * density)
    for k in range(count):
        z = rnd.uniform(0, 580)
        side = rnd.choice([-1, 1])
        x = road_x(z, bend, seed) + side * rnd.uniform(10, 60)
        kind = rnd.random()
        if kind < 0.45:
            h = rnd.uniform(3, 7)
            props.append(obj(f"Tree {k}", [{"type": "MeshRenderer", "mesh": {"shape": "cylinder", "radius": 0.35, "height": h},
                                           "material": "materials/trunk"}],
                             [obj("Crown", [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": rnd.uniform(1.6, 2.6)},
                                             "material": "materials/tree"}], position=[0, h / 2 + 1.2, 0])],
                             position=[round(x, 2), h / 2, round(z, 2)]))
        elif kind < 0.75:
            s = rnd.uniform(1.2, 4.0)
            props.append(obj(f"Rock {k}", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [s, s * 0.7, s * 1.2]},
                                           "material": "materials/rock"}],
                             position=[round(x, 2), s * 0.3, round(z, 2)], rotation=[rnd.uniform(-10, 10), rnd.uniform(0, 90), 0]))
        else:
            s = rnd.uniform(0.8, 1.6)
            props.append(obj(f"Bush {k}", [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": s},
                                           "material": "materials/bushes"}],
                             position=[round(x, 2), s * 0.5, round(z, 2)]))
    kids.append(obj("Props", children=props))
    return obj(f"Level {i + 1}", children=kids, active=False)


def bike(name="Player"):
    wheel = lambda n, z: obj(n, [{"type": "MeshRenderer", "mesh": {"shape": "cylinder", "radius": 0.38, "height": 0.22},
                                  "material": "materials/bike_dark"}], position=[0, 0.38, z], rotation=[0, 0, 90])
    return obj(name, [
        {"type": "RigidBody", "mass": 200, "center_of_mass": [0, 0.45, 0]},
        {"type": "BoxCollider", "size": [0.35, 0.5, 1.5], "center": [0, 0.75, 0]},
        {"type": "MotorbikeController", "motor_idle": ref("Player/PlayerSounds", "AudioSource")},
    ], [
        wheel("Front Wheel", 0.75), wheel("Rear Wheel", -0.75),
        obj("Frame", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.35, 0.35, 1.4]}, "material": "materials/bike_body"}],
            position=[0, 0.75, 0]),
        obj("Tank", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.45, 0.3, 0.55]}, "material": "materials/bike_body"}],
            position=[0, 0.98, 0.25]),
        obj("Bars", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.9, 0.07, 0.07]}, "material": "materials/bike_metal"}],
            position=[0, 1.2, 0.55]),
        obj("Guns", [{"type": "MeshRenderer", "mesh": {"shape": "box", "size": [0.7, 0.12, 0.5]}, "material": "materials/bike_metal"}],
            position=[0, 1.05, 0.8]),
        obj("Rider", [{"type": "MeshRenderer", "mesh": {"shape": "cylinder", "radius": 0.24, "height": 0.8}, "material": "materials/rider"}],
            [obj("Head", [{"type": "MeshRenderer", "mesh": {"shape": "sphere", "radius": 0.2}, "material": "materials/rider_skin"}],
                 position=[0, 0.58, 0.05])],
            position=[0, 1.45, -0.1], rotation=[18, 0, 0]),
        obj("RiderRig", [{"type": "RiderAnimation", "bike_controller": ref("Player", "MotorbikeController"),
                          "rider": ref("Player/Rider")}]),
        obj("PlayerSnow", [{"type": "ParticleEmitter", "preset": "snow", "box": [6, 0.5, 6], "rate": 60}],
            position=[0, 6, 4], active=False),
        obj("PlayerRain", [{"type": "ParticleEmitter", "preset": "rain", "box": [6, 0.5, 6], "rate": 140}],
            position=[0, 7, 4], active=False),
        obj("PlayerSounds", [{"type": "AudioSource", "clip": "sounds/engine_idle", "loop": True, "volume": 0.4,
                              "play_on_activate": True}]),
    ], tag="Player", position=[0, 0, 0])


def hud():
    h = obj("HUD", [full()], [
        obj("TopBar", [rect((0, 0), (1, 0), (0, 110), (0, 0), (0.5, 0)), image("#0000005a")], [
            label("Timer", "0:0.00", rect((0.5, 0), (0.5, 0), (360, 100), (0, 5), (0.5, 0)), 56, "#ffffff", bold=True),
            obj("Coins", [rect((1, 0), (1, 0), (330, 90), (-150, 10), (1, 0)), image("#00000000")], [
                obj("Icon", [rect((0, 0.5), (0, 0.5), (64, 64), (40, 0)), image("#ffd34d")]),
                label("TotalCoins", "0", rect((0, 0), (1, 1), (-90, 0), (45, 0)), 48, "#ffd34d", "left", True),
            ]),
        ]),
        button("PauseButton", "II", rect((1, 0), (1, 0), (100, 90), (-20, 10), (1, 0)), gc_cmd("pause"), "#ffffffd0"),
        label("Hint", "Arrow keys or WASD to ride - the guns fire by themselves", rect((0.5, 1), (0.5, 1), (900, 60), (0, -30), (0.5, 1)), 32, "#ffffffc0"),
    ], active=True)
    h["components"] += [{"type": "ObjectToggle"}, {"type": "KeyBinding", "key": "escape", "actions": gc_cmd("pause")}]
    return h


def gameplay():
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
          "clickEffect": ref("Audio/Click", "AudioSource"), "CoinManagerAudioSource": ref("Audio/Coins", "AudioSource"),
          "snowEffect": ref("Weather/Snow"), "playerSnow": ref("Player/PlayerSnow"),
          "rainVfx": ref("Weather/Rain"), "playerRainVfx": ref("Player/PlayerRain"),
          "rockMaterial": "materials/rock", "treeMaterial": "materials/tree",
          "bushesMaterial": "materials/bushes", "groundMaterial": "materials/ground",
          "fogColor1": "#d9c49aff", "fogColor2": "#b07a6cff", "fogColor3": "#7d858eff", "fogColor4": "#e4ecf4ff",
          "skyBox1": "materials/sky_desert", "skyBox2": "materials/sky_dusk",
          "skyBox3": "materials/sky_rain", "skyBox4": "materials/sky_snow"}
    for m, prefix in (("roc", "rock"), ("tree", "tree"), ("bushes", "bushes"), ("ground", "ground")):
        for n in (1, 2, 3):
            gc[f"{m}Texture{n}"] = f"textures/{prefix}_{n}"

    complete_extra = [label("Reward", "Level reward booked", rect((0.5, 1), (0.5, 1), (600, 60), (0, -20), (0.5, 1)), 32, "#ffffffc0")]
    canvas = obj("Canvas", [{"type": "Canvas", "reference_size": [1920, 1080], "match": 0.5}], [
        hud(),
        obj("LevelBox", [rect((0, 0), (0, 0), (440, 120), (40, 140), (0, 0)), image("#202830e0")], [
            label("CurrentLevelText", "Level 1", full(), 72, "#ffd34d", bold=True)], active=False),
        obj("StartPanel", [full()], [label("Ready", "Get ready!", rect((0.5, 0.5), (0.5, 0.5), (900, 160)), 96, "#ffffff", bold=True)],
            active=False),
        with_key(panel("Pause", "Paused", [("Resume", "Resume", gc_cmd("resume")), ("Retry", "Retry", gc_cmd("retry")),
                                           ("Settings", "Settings", gc_cmd("setting")), ("Home", "Home", gc_cmd("home"))]),
                 "escape", gc_cmd("resume")),
        panel("Settings", "Settings", [("SoundToggle", "Sound on / off", [action("GameController", "Sound", None, "Game_controller")]),
                                       ("Close", "Close", gc_cmd("closesetting"))]),
        panel("Complete", "Level Complete!", [("Next", "Next level", gc_cmd("next")), ("Retry", "Play again", gc_cmd("retry")),
                                              ("Levels", "Level selection", gc_cmd("level_Selction_panel_Simple_mode")),
                                              ("Home", "Home", gc_cmd("home"))], extra=complete_extra),
        panel("Fail", "Level Failed", [("Retry", "Try again", gc_cmd("retry")),
                                       ("Levels", "Level selection", gc_cmd("level_Selction_panel_Simple_mode")),
                                       ("Home", "Home", gc_cmd("home"))]),
    ])
    objects = [
        obj("GameController", [gc]),
        obj("Sun", [{"type": "Light", "kind": 0, "intensity": 1.1}], rotation=[50, -30, 0]),
        obj("Main Camera", [{"type": "Camera", "fov": 60, "far": 900, "depth": 0},
                            {"type": "BikeCamera", "target": ref("Player"), "distance": 7.5, "height": 3.0, "angle": 13}], position=[0, 3.0, -7.0], rotation=[12, 0, 0]),
        # Stands in for the mission manager's opening until it exists: the HUD comes up after 3 s.
        obj("Opening", [{"type": "TimedActions", "delay": 3.0,
                         "actions": [action("Canvas/HUD", "show", None, "ObjectToggle")]}]),
        obj("MapCamera", [{"type": "Camera", "orthographic": True, "ortho_size": 60, "depth": -1}], position=[0, 120, 60],
            rotation=[90, 0, 0]),
        obj("Levels", children=[level_root(i, s) for i, s in enumerate(LEVELS)]),
        bike(),
        obj("Weather", children=[
            obj("Snow", [{"type": "ParticleEmitter", "preset": "snow", "box": [40, 1, 60], "rate": 300}], position=[0, 18, 40], active=False),
            obj("Rain", [{"type": "ParticleEmitter", "preset": "rain", "box": [40, 1, 60], "rate": 600}], position=[0, 20, 40], active=False),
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
        canvas,
    ]
    return {"objects": objects, "fog": {"enabled": True, "colour": "#c8d2dc", "density": 0.004}, "sky": "materials/sky_desert"}


def placeholder(title, buttons, note="Coming soon"):
    canvas = obj("Canvas", [{"type": "Canvas", "reference_size": [1920, 1080], "match": 0.5}], [
        obj("Background", [full(), image("#1c2a3a")]),
        label("Title", title, rect((0.5, 0), (0.5, 0), (1400, 160), (0, 120), (0.5, 0)), 96, "#ffd34d", bold=True),
        label("Note", note, rect((0.5, 0), (0.5, 0), (1200, 80), (0, 290), (0.5, 0)), 40, "#ffffffb0"),
    ] + [button(b[0], b[1], rect((0.5, 0.5), (0.5, 0.5), (620, 110), (0, 40 + 140 * i)),
                [action("InterfaceSounds", "PlayOnClick", None, "AudioManager")] + b[2]) for i, b in enumerate(buttons)])
    sounds = obj("InterfaceSounds", [{"type": "AudioSource"},
                                      {"type": "AudioManager", "clickSound": "sounds/click", "bikeUpgrade": "sounds/upgrade",
                                       "kickSound": "sounds/kick"}])
    return {"objects": [obj("Scenes", [{"type": "SceneSwitcher"}]), sounds, canvas]}


def stunt_mod():
    # The stunt scene's frame: its controller with thirty level roots and the five tracks; the
    # tracks' content comes with the stunt mode itself.
    scene = placeholder("Stunt level", [("Back", "Back to the stunt levels", gc_cmd("next_Stunt_mode"))])
    levels = [obj(f"Stunt Level {i + 1}", active=False) for i in range(30)]
    tracks = [obj(f"Track {i + 1}", active=False) for i in range(5)]
    gc = {"type": "Game_controller",
          "Levels": [ref(f"StuntLevels/Stunt Level {i + 1}") for i in range(30)],
          "leveels_track": [ref(f"Tracks/Track {i + 1}") for i in range(5)],
          "clickEffect": ref("Audio/Click", "AudioSource")}
    scene["objects"] += [obj("GameController", [gc]), obj("StuntLevels", children=levels), obj("Tracks", children=tracks),
                         obj("Audio", children=[obj("Click", [{"type": "AudioSource", "clip": "sounds/click"}])]),
                         obj("Main Camera", [{"type": "Camera"}], position=[0, 2, -6])]
    return scene


def load(scene):
    return [action("Scenes", "load", scene, "SceneSwitcher")]


def loading():
    canvas = obj("Canvas", [{"type": "Canvas", "reference_size": [1920, 1080], "match": 0.5}], [
        obj("Background", [full(), image("#10161e")]),
        label("Title", "TRAILFIRE", rect((0.5, 0.5), (0.5, 0.5), (1400, 200), (0, -60)), 150, "#f2a22c", bold=True),
        label("Loading", "Loading...", rect((0.5, 0.5), (0.5, 0.5), (800, 80), (0, 110)), 44, "#ffffffc0"),
    ])
    return {"objects": [
        obj("AdsManager", [{"type": "AdsManagerWrapper"}]),
        obj("Startup", [{"type": "TimedActions", "delay": 0, "actions": [action("AdsManager", "initialize", True, "AdsManagerWrapper")]},
                        {"type": "SceneSwitcher", "auto_load": "Main Manue", "delay": 2.0}]),
        canvas,
    ]}


def main():
    scenes = [
        ("Loading", "scenes/loading.json", loading()),
        ("Main Manue", "scenes/main_menu.json", placeholder("Trailfire", note="Main menu", buttons=[
            ("Play", "Shooting mode", load("Gameplay")), ("Stunts", "Stunt mode", load("LevelSelection_StuntMode")),
            ("Quit", "Quit", [action("Scenes", "quit", None, "SceneSwitcher")])])),
        ("Gameplay", "scenes/gameplay.json", gameplay()),
        ("Stunt mod", "scenes/stunt_mod.json", stunt_mod()),
        ("LevelSelection_StuntMode", "scenes/level_selection_stunt.json", placeholder("Stunt levels", [
            ("Play", "Play a stunt level", load("Stunt mod")), ("Back", "Back to the menu", load("Main Manue"))])),
    ]
    for name, f, content in scenes:
        write(f, content, compact=name == "Gameplay")
    write("build.json", {"scenes": [{"name": n, "file": f} for n, f, _ in scenes]})


if __name__ == "__main__":
    main()
